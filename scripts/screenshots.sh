#!/usr/bin/env bash
# Renders every scene and page of the app to PNG files, at a phone-sized window and a larger
# one, for reviewing the layouts: scripts/screenshots.sh [OUT_DIR] [--size WxH]...
# OUT_DIR defaults to build/screenshots. Uses the dev build (TOVI_BUILD_DIR to use another),
# configuring and building the renderer first if needed. Renders off screen; should the
# offscreen platform produce no pictures, it runs again under xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TOVI_BUILD_DIR:-$root/build/dev}"

out="$root/build/screenshots"
if [[ $# -gt 0 && "$1" != --* ]]; then
    out="$1"
    shift
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    if [[ -z "${TOVI_BUILD_DIR:-}" ]]; then
        (cd "$root" && cmake --preset dev)
    else
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
    fi
fi
cmake --build "$build" --target tovi_screenshots
renderer="$build/tests/ui/tovi_screenshots"

mkdir -p "$out"
status=0
QT_QPA_PLATFORM=offscreen "$renderer" "$out" "$@" || status=$?
if [[ $status -eq 2 ]]; then
    # 2: the window rendered nothing here; an X server of its own usually does.
    if ! command -v xvfb-run >/dev/null; then
        echo "nothing was rendered off screen, and xvfb-run is missing (apt-get install xvfb)" >&2
        exit 2
    fi
    status=0
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1440x24" "$renderer" "$out" "$@" ||
        status=$?
fi
if [[ $status -ne 0 ]]; then
    exit "$status"
fi
echo "screenshots in $out"
