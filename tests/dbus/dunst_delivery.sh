#!/usr/bin/env bash
# A planned quote reaches a real notification server: dunst on this (private) session bus
# and X display, watched with dbus-monitor. Run as
#   xvfb-run -a dbus-run-session -- tests/dbus/dunst_delivery.sh path/to/tovi-notifier \
#       path/to/tovi-data
set -euo pipefail
agent="$1"
tool="$2"
source "$(dirname "$(readlink -f "$0")")/session_support.sh"
dir="$(mktemp -d)"
cleanup() {
    local pids
    pids="$(jobs -p)"
    [[ -n "$pids" ]] && kill $pids 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    > "$dir/monitor.log" 2>/dev/null &
: > "$dir/dunstrc"
dunst -conf "$dir/dunstrc" > "$dir/dunst.log" 2>&1 &

for _ in $(seq 50); do has_server && break; sleep 0.1; done
has_server || { echo "dunst did not start"; cat "$dir/dunst.log"; exit 1; }

# The agent shows planned quotes only while the settings want them.
write_settings "$dir" true "$tool" > /dev/null
at=$(( $(date +%s%3N) + 1500 ))
cat > "$dir/ScheduledNotifications.json" <<JSON
{"channels":[],"notifications":[{"id":"dunst-1","at":$at,"title":"Tovi",
 "body":"Primul rând@Al doilea & <ultimul>","channel":"quotes_notification0",
 "wallClock":0,"smallIcon":"icon_small","largeIcon":"icon_large","reschedule":false}]}
JSON

"$agent" --data-dir "$dir" --app /bin/true > "$dir/agent.log" 2>&1 &

# A server that reads markup gets the text escaped.
expected='Al doilea & <ultimul>'
if dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
       /org/freedesktop/Notifications org.freedesktop.Notifications.GetCapabilities |
       grep -q '"body-markup"'; then
    expected='Al doilea &amp; &lt;ultimul&gt;'
fi
shown=no
for _ in $(seq 80); do
    if grep -qF "$expected\"" "$dir/monitor.log"; then shown=yes; break; fi
    sleep 0.1
done
if [[ "$shown" != yes ]]; then
    echo "the notification did not reach dunst"; cat "$dir/monitor.log" "$dir/agent.log"; exit 1
fi
# Not before its time.
if (( $(date +%s%3N) < at )); then echo "shown before its time"; exit 1; fi
grep -q 'string "Tovi"' "$dir/monitor.log"
grep -q 'string "Primul rând' "$dir/monitor.log"
if command -v dunstctl > /dev/null; then
    for _ in $(seq 20); do
        dunstctl history | grep -q 'ultimul' && break
        sleep 0.1
    done
fi
echo "1 passed, 0 failed"
