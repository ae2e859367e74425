#!/usr/bin/env bash
# Builds the stored-file fuzzer with clang (libFuzzer, ASan, UBSan) in BINARY_DIR/fuzz-build,
# seeds it with files the app writes (and the Mono peer's, when they are there) and runs it
# for a bounded time. Fails when the fuzzer finds a crash; the input is kept in
# BINARY_DIR/fuzz-build/artifacts.
#
#   run_fuzz.sh BINARY_DIR [extra libFuzzer options...]
#
# TOVI_FUZZ_SECONDS sets the time (default 60), TOVI_FUZZ_CXX the compiler (default clang++).
# Exits with 77, which CTest counts as skipped, when there is no such compiler.
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 BINARY_DIR [libFuzzer options...]" >&2
    exit 2
fi
binary_dir=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
seconds=${TOVI_FUZZ_SECONDS:-60}

clang=$(command -v "${TOVI_FUZZ_CXX:-clang++}" || true)
if [[ -z $clang ]]; then
    echo "run_fuzz: ${TOVI_FUZZ_CXX:-clang++} not found, skipping the fuzzer" \
         "(Debian: apt-get install clang libclang-rt-14-dev)"
    exit 77
fi

build=$binary_dir/fuzz-build
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S "$here/project" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$clang" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)"

# Seeds are made afresh each run from the current writer; the corpus the fuzzer grows is
# kept between runs in the same build folder.
seeds=$build/seeds
corpus=$build/corpus
artifacts=$build/artifacts
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
"$build/fuzz_nrbf_seeds" "$seeds"
peer_samples=$binary_dir/peer/samples
if [[ -d $peer_samples ]]; then
    find "$peer_samples" -maxdepth 1 -type f -exec cp -t "$seeds" {} +
fi
echo "run_fuzz: $(find "$seeds" -type f | wc -l) seed files, fuzzing for ${seconds}s"

# Leak checks are off unless ASAN_OPTIONS asks for them: Qt's lazily filled caches make
# libFuzzer scan for leaks after nearly every input, which cuts its speed to a quarter. The
# reader's memory use is still bounded by -malloc_limit_mb and -rss_limit_mb.
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/fuzz_nrbf" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds" ||
    status=$?
if [[ $status -ne 0 ]]; then
    echo "run_fuzz: the fuzzer failed (exit $status); its input is in $artifacts" >&2
    exit 1
fi
