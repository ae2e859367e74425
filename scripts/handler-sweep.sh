#!/usr/bin/env bash
# Empties each control handler of the layouts in turn (onClicked, onActivated, onToggled,
# onTapped, onAccepted under src/qml), rebuilds the tests that load the layouts and runs
# them, and lists the handlers whose emptying leaves every test green. Slow (a rebuild and
# a test run per handler): a measuring tool for a developer, not part of the CI run.
#
#   scripts/handler-sweep.sh [FILTER]     FILTER: a regular expression on "file:line"
#
# Uses the ci build (TOVI_BUILD_DIR to use another), which must be configured and built.
# Each layout is put back as it was after its run, also when the script is interrupted.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TOVI_BUILD_DIR:-$root/build/ci}"
filter="${1:-.}"
jobs="${TOVI_JOBS:-6}"
cd "$root"

[[ -f "$build/CMakeCache.txt" ]] || { echo "no build in $build" >&2; exit 2; }

# Every handler: file, line, name.
mapfile -t handlers < <(grep -rnE '^\s*on(Clicked|Activated|Toggled|Tapped|Accepted)\s*:' \
                            src/qml --include='*.qml' | cut -d: -f1,2 | grep -E "$filter")
echo "${#handlers[@]} handlers"

backup=""
# The layout goes back newer than the build made from its emptied copy, so it is rebuilt.
restore() {
    if [[ -n "$backup" && -f "$backup.orig" ]]; then
        mv "$backup.orig" "$backup"
        touch "$backup"
    fi
    backup=""
}
trap restore EXIT INT TERM

# Empties the handler that starts at line $2 of file $1: a one-line expression becomes {},
# a block's body is dropped up to its closing brace.
empty_handler() {
    python3 - "$1" "$2" <<'PY'
import re, sys
path, line = sys.argv[1], int(sys.argv[2]) - 1
lines = open(path, encoding="utf-8").read().split("\n")
head, rest = lines[line].split(":", 1)
body = rest.strip()
# Arrow functions keep their parameters: "on => f(on)" becomes "on => {}".
arrow = re.match(r"^(\(?[\w\s,]*\)?\s*=>)\s*(.*)$", body)
prefix, body = (arrow.group(1) + " ", arrow.group(2)) if arrow else ("", body)
if body.startswith("{"):
    depth, end = 0, line
    text = rest
    for i in range(line, len(lines)):
        chunk = lines[i] if i > line else rest
        depth += chunk.count("{") - chunk.count("}")
        if depth <= 0:
            end = i
            break
    lines[line:end + 1] = [head + ": " + prefix + "{}"]
else:
    # A trailing comment (a lint directive) is dropped with the expression.
    lines[line] = head + ": " + prefix + "{}"
open(path, "w", encoding="utf-8").write("\n".join(lines))
PY
}

ui_tests=$(ctest --test-dir "$build" -N -L ui | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
survivors=()
caught=0
for h in "${handlers[@]}"; do
    file="${h%%:*}"
    line="${h##*:}"
    cp "$file" "$file.orig"
    backup="$file"
    empty_handler "$file" "$line"
    if ! cmake --build "$build" --parallel "$jobs" --target $ui_tests >/dev/null 2>&1; then
        echo "caught (build)  $h  $(sed -n "${line}p" "$file.orig" | xargs)"
        caught=$((caught + 1))
    elif ctest --test-dir "$build" -L ui --parallel "$jobs" --stop-on-failure >/dev/null 2>&1; then
        echo "NOT CAUGHT      $h  $(sed -n "${line}p" "$file.orig" | xargs)"
        survivors+=("$h")
    else
        echo "caught          $h"
        caught=$((caught + 1))
    fi
    restore
done
# Leave the build as the layouts are.
cmake --build "$build" --parallel "$jobs" --target $ui_tests >/dev/null 2>&1 || true
echo "handlers: ${#handlers[@]}, caught: $caught, emptied with every test green: ${#survivors[@]}"
for h in "${survivors[@]}"; do echo "  $h"; done
