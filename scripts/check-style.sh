#!/usr/bin/env bash
# Checks that the C++ is formatted as .clang-format says and that qmllint finds nothing in
# the layouts: scripts/check-style.sh. Exits non-zero on the first kind of problem found,
# after listing every instance of it. Uses the dev build for qmllint (TOVI_BUILD_DIR to use
# another), configuring it first if needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TOVI_BUILD_DIR:-$root/build/dev}"
cd "$root"

clang_format="$(command -v clang-format-14 || command -v clang-format || true)"
if [[ -z "$clang_format" ]]; then
    echo "clang-format is missing (apt-get install clang-format)" >&2
    exit 2
fi
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                     'bench/*.cpp' 'bench/*.h')
"$clang_format" --dry-run -Werror "${sources[@]}"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    if [[ -z "${TOVI_BUILD_DIR:-}" ]]; then
        cmake --preset dev
    else
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
    fi
fi
# The module's lint target runs qmllint over every layout with the module's own types.
cmake --build "$build" --target all_qmllint
echo "style: clean"
