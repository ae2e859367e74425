#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, ASan, UBSan) in BINARY_DIR/fuzz-build, or runs one
# of them for a bounded time on its seeds. Fails when the fuzzer finds a fault; the input is
# kept in BINARY_DIR/fuzz-build/artifacts/TARGET.
#
#   run_fuzz.sh BINARY_DIR build
#   run_fuzz.sh BINARY_DIR run TARGET SECONDS [extra libFuzzer options...]
#
# The seeds of fuzz_nrbf are files the app writes (and the Mono peer's, when they are there);
# those of the others are the files in corpus/TARGET beside this script, cases from the tests
# and inputs that once found a fault. TOVI_FUZZ_SECONDS overrides the time of every target,
# TOVI_FUZZ_CXX the compiler (default clang++). Exits with 77, which CTest counts as skipped,
# when there is no such compiler.
set -euo pipefail

if [[ $# -lt 2 || ( $2 == run && $# -lt 4 ) ]]; then
    echo "usage: $0 BINARY_DIR build | $0 BINARY_DIR run TARGET SECONDS [libFuzzer options...]" >&2
    exit 2
fi
binary_dir=$(cd "$1" && pwd)
mode=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
build=$binary_dir/fuzz-build

clang=$(command -v "${TOVI_FUZZ_CXX:-clang++}" || true)
if [[ -z $clang ]]; then
    echo "run_fuzz: ${TOVI_FUZZ_CXX:-clang++} not found, skipping the fuzzers" \
         "(Debian: apt-get install clang libclang-rt-14-dev)"
    exit 77
fi

if [[ $mode == build ]]; then
    generator=()
    if command -v ninja >/dev/null; then generator=(-G Ninja); fi
    cmake -S "$here/project" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$clang" \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
    exit 0
fi
if [[ $mode != run ]]; then
    echo "run_fuzz: unknown mode $mode" >&2
    exit 2
fi

target=$1
seconds=${TOVI_FUZZ_SECONDS:-$2}
shift 2
if [[ ! -x $build/$target ]]; then
    echo "run_fuzz: $build/$target is not built; run $0 $binary_dir build first" >&2
    exit 1
fi

# Seeds are made afresh each run; the corpus the fuzzer grows is kept between runs in the
# same build folder.
seeds=$build/seeds/$target
corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$artifacts"
if [[ $target == fuzz_nrbf ]]; then
    "$build/fuzz_nrbf_seeds" "$seeds"
    peer_samples=$binary_dir/peer/samples
    if [[ -d $peer_samples ]]; then
        find "$peer_samples" -maxdepth 1 -type f -exec cp -t "$seeds" {} +
    fi
fi
if [[ -d $here/corpus/$target ]]; then
    cp -r "$here/corpus/$target/." "$seeds/"
fi
dictionary=()
if [[ -f $here/corpus/$target.dict ]]; then
    dictionary=(-dict="$here/corpus/$target.dict")
fi
echo "run_fuzz: $target, $(find "$seeds" -type f | wc -l) seed files, fuzzing for ${seconds}s"

# Leak checks are off unless ASAN_OPTIONS asks for them: Qt's lazily filled caches make
# libFuzzer scan for leaks after nearly every input, which cuts its speed to a quarter. The
# memory use is still bounded by -malloc_limit_mb and -rss_limit_mb.
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$build/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/" "${dictionary[@]}" "$@" \
    "$corpus" "$seeds" ||
    status=$?
if [[ $status -ne 0 ]]; then
    echo "run_fuzz: $target failed (exit $status); its input is in $artifacts" >&2
    exit 1
fi
