#!/usr/bin/env bash
# Run by check-packages.sh inside the root the packages were installed into: every QML
# module imported by the app's layouts and by Qt's own dialogs is installed, the programs
# answer --version, and the app opens its window under Xvfb with a fresh data folder and
# quits on SIGTERM.
set -euo pipefail
qml=/usr/lib/x86_64-linux-gnu/qt6/qml
missing=0
if [[ ! -d $qml/QtQuick/Dialogs ]]; then
    echo "check-installed-app: Qt's dialogs (qml6-module-qtquick-dialogs) are not installed" >&2
    exit 1
fi
imports=$(grep -rhoE --include='*.qml' '^import [A-Za-z][A-Za-z0-9.]*' "$qml/QtQuick/Dialogs" | sort -u | cut -d' ' -f2)
for module in $imports QtQuick QtQuick.Controls.Basic QtQuick.Dialogs QtQuick.Shapes QtQuick.Window; do
    if [[ ! -f $qml/${module//.//}/qmldir ]]; then
        echo "check-installed-app: the QML module $module is not installed" >&2
        missing=1
    fi
done
[[ $missing -eq 0 ]]

tovi-server --version
QT_QPA_PLATFORM=offscreen tovi --version
QT_QPA_PLATFORM=offscreen tovi-data --help >/dev/null

data=$(mktemp -d)
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
set +e
xvfb-run -a bash -c '
    tovi --data-dir "$1" > "$1.log" 2>&1 &
    app=$!
    for _ in $(seq 120); do
        if xwininfo -root -tree | grep -q "\"Tovi\""; then
            kill -TERM "$app"
            wait "$app" || true
            echo "check-installed-app: the window of tovi showed"
            exit 0
        fi
        kill -0 "$app" 2>/dev/null || break
        sleep 0.5
    done
    echo "check-installed-app: tovi showed no window; its output:" >&2
    cat "$1.log" >&2
    kill -TERM "$app" 2>/dev/null || true
    exit 1
' check "$data"
status=$?
# The app starts its notification agent for the data folder; it outlives the app by design.
for proc in /proc/[0-9]*; do
    if tr '\0' ' ' 2>/dev/null < "$proc/cmdline" | grep -q "^/usr/bin/tovi-notifier --data-dir $data"; then
        kill -TERM "${proc#/proc/}" 2>/dev/null || true
    fi
done
exit $status
