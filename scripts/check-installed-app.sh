#!/usr/bin/env bash
# Run by check-packages.sh inside the root the packages were installed into: every QML
# module imported by the app's layouts and by Qt's own dialogs is installed, the programs
# answer --version, the app opens its window under Xvfb with a fresh data folder and quits
# on SIGTERM, and the server, as the user its package made, imports a list and answers
# /api/version over HTTPS with the test certificate in /debs/certs.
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
getent passwd tovi-server >/dev/null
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
[[ $status -eq 0 ]] || exit $status

server_dir=$(mktemp -d)
cp -r /debs/certs "$server_dir/certs"
printf 'Un citat de probă.\nAl doilea citat.\n' > "$server_dir/quotes.txt"
chown -R tovi-server:tovi-server "$server_dir"
chmod -R go-rwx "$server_dir"
as_server() { runuser -u tovi-server -- tovi-server "$@"; }
as_server quotes import "$server_dir/quotes.txt" --data-dir "$server_dir/data"
as_server serve --listen 127.0.0.1:0 --cert "$server_dir/certs/server.pem" \
    --key "$server_dir/certs/server.key" --data-dir "$server_dir/data" > "$server_dir/log" 2>&1 &
server=$!
port=
for _ in $(seq 60); do
    port=$(grep -oE 'listening on 127\.0\.0\.1:[0-9]+' "$server_dir/log" | cut -d: -f2 || true)
    [[ -n $port ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.5
done
answer=
if [[ -n $port ]]; then
    answer=$(curl -sS --cacert "$server_dir/certs/ca.pem" "https://127.0.0.1:$port/api/version" || true)
fi
kill -TERM "$server" 2>/dev/null || true
wait "$server" || true
if ! grep -qE '"number": ?1\b' <<< "$answer"; then
    echo "check-installed-app: tovi-server did not answer /api/version (got: $answer); its log:" >&2
    cat "$server_dir/log" >&2
    exit 1
fi
echo "check-installed-app: tovi-server answered $answer"
