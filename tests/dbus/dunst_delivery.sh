#!/usr/bin/env bash
# A planned quote reaches a real notification server: dunst on this (private) session bus
# and X display, watched with dbus-monitor. Then, for each source of the random quotes (all,
# the favorites, the own quotes), the app plans and the agent shows a quote of that source. Run as
#   xvfb-run -a dbus-run-session -- tests/dbus/dunst_delivery.sh path/to/tovi-notifier \
#       path/to/tovi-data path/to/tovi
set -euo pipefail
agent="$1"
tool="$2"
app="$3"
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
echo "PASS: a planned quote reaches dunst at its time"

# --- The source of the random quotes ----------------------------------------------------

# The quotes of each folder carry its row's name, so that the rows can run side by side.
list='"Din listă unu ROW", "Din listă doi ROW", "Din listă trei ROW"'
favorites='"Favoritul întâi ROW", "Favoritul al doilea ROW"'
own='"Al meu întâi ROW", "Al meu al doilea ROW"'
of_row() { echo "${1//ROW/$2}"; }

# A data folder as the app leaves it: the list, the favorites ($3, a JSON list of texts), the
# own quotes, and random quotes three a day on every day, from source $2.
prepare_folder() {
    local folder="$1" source="$2" filed="$3" row text entries=""
    row="$(basename "$folder")"
    mkdir -p "$folder"
    "$tool" write "$folder/Quotes.plimo" > /dev/null <<JSON
{"class": "Quotes", "value": {"List": [$(of_row "$list" "$row")], "BuildNumber": 3,
 "LastUpdateTime": {"kind": 0, "ticks": 639028224000000000}}}
JSON
    while IFS= read -r text; do
        [[ -n "$text" ]] && entries+="${entries:+,}{\"Text\": $text, \"Category\": \"General\"}"
    done < <(of_row "$filed" "$row" | tr ',' '\n' | sed 's/^ *//')
    "$tool" write "$folder/Favorites.plimo" > /dev/null <<JSON
{"class": "FavoritesList", "value": {"Quotes": [$entries]}}
JSON
    "$tool" write "$folder/OwnQuotes.plimo" > /dev/null <<JSON
{"class": "OwnQuotes", "value": {"List": [$(of_row "$own" "$row")]}}
JSON
    "$tool" write "$folder/PersonalData.plimo" > /dev/null <<JSON
{"class": "PersonalData", "value": {
 "Gestures": {"DoubleTap": false, "LongTap": false, "SlideTap": false},
 "IncludeOwnQuotes": true,
 "Music": {"CustomMusicLocation": "", "MusicIndex": 1, "Play": false},
 "Notifications": {"Days": [0, 1, 2, 3, 4, 5, 6],
  "EndingTime": {"kind": 0, "ticks": 639029087400000000},
  "NewQuotesNotification": true, "QuotesPerDay": 3, "QuotesSource": $source,
  "ScheduledNotification": true,
  "StartingTime": {"kind": 0, "ticks": 639028224000000000}},
 "Requests": {"CurrentRequestsSent": 0, "NextResetDate": {"kind": 2, "ticks": 639343379327800000}}}}
JSON
}

# The plan's quotes, one a line, the first due first; $2 the JSON list of those allowed: the
# plan's entries that are not among them, if any, go to standard error.
planned_quotes() {
    python3 - "$1/ScheduledNotifications.json" "$2" <<'PY'
import json, sys
plan = json.load(open(sys.argv[1]))["notifications"]
allowed = json.loads("[" + sys.argv[2] + "]")
for entry in sorted(plan, key=lambda e: e["at"]):
    if entry["body"] not in allowed:
        print("not of the source:", entry["body"], file=sys.stderr)
    print(entry["at"], entry["body"])
PY
}

# (The favorites chosen while there are none give all the quotes: the agent's own test and
# the page's show that.)
rows=(all favorites own)
declare -A source=([all]=0 [favorites]=1 [own]=2)
declare -A filed=([all]="$favorites" [favorites]="$favorites" [own]="$favorites")
declare -A allowed=([all]="$list, $own" [favorites]="$favorites" [own]="$own")

# The app plans in every folder at once, two seconds after its start, and starts an agent.
declare -A apps
for row in "${rows[@]}"; do
    prepare_folder "$dir/$row" "${source[$row]}" "${filed[$row]}"
    QT_QPA_PLATFORM=offscreen "$app" --data-dir "$dir/$row" > "$dir/app-$row.log" 2>&1 &
    apps[$row]=$!
done
declare -A first_body agents
for row in "${rows[@]}"; do
    plan="$dir/$row/ScheduledNotifications.json"
    for _ in $(seq 150); do grep -q '"body"' "$plan" 2>/dev/null && break; sleep 0.1; done
    kill "${apps[$row]}" 2>/dev/null || true
    wait "${apps[$row]}" 2>/dev/null || true
    for pid in $(agents_of "$dir/$row"); do kill "$pid" 2>/dev/null || true; done
    wait_no_agent "$dir/$row" 50 || { echo "$row: the app's agent did not end"; exit 1; }
    if ! planned_quotes "$dir/$row" "$(of_row "${allowed[$row]}" "$row")" \
            > "$dir/plan-$row.txt" 2> "$dir/plan-$row.err" || [[ -s "$dir/plan-$row.err" ]]; then
        echo "$row: the app planned quotes of another source"; cat "$dir/plan-$row.err"
        cat "$dir/app-$row.log"; exit 1
    fi
    # Three a day for two weeks, less today's times gone: the few favorites and own quotes
    # serve again, the list's quotes and the own ones once each.
    count=$(wc -l < "$dir/plan-$row.txt")
    want=39
    [[ "$row" == all ]] && want=5
    if (( count < want )); then
        echo "$row: $count quotes planned"; cat "$dir/app-$row.log"; exit 1
    fi

    # An agent whose clock stands a second before the first time, to show that quote.
    read -r first body < "$dir/plan-$row.txt"
    first_body[$row]="$body"
    now=$(date -u -d "@$(( (first - 1000) / 1000 )).$(printf '%03d' $(( (first - 1000) % 1000 )))" \
        +%Y-%m-%dT%H:%M:%S.%3NZ)
    "$agent" --data-dir "$dir/$row" --app /bin/true --now "$now" > "$dir/agent-$row.log" 2>&1 &
    agents[$row]=$!
done
passed=1
for row in "${rows[@]}"; do
    body="${first_body[$row]}"
    if ! wait_shown "$dir/monitor.log" "$body" 80; then
        echo "$row: \"$body\" did not reach dunst"; cat "$dir/agent-$row.log"; exit 1
    fi
    kill "${agents[$row]}" 2>/dev/null || true
    wait "${agents[$row]}" 2>/dev/null || true
    echo "PASS: random quotes from $row: \"$body\" shown, $(wc -l < "$dir/plan-$row.txt") planned"
    passed=$((passed + 1))
done
echo "$passed passed, 0 failed"
