# Shared by the dunst tests (sourced, not run): a desktop session's notification server and
# what the tests look at around it.

# Settings with random quotes on or off ($2: true or false), written by tovi-data ($3) as
# the app writes them; $4 the source of their quotes (0 all, 1 favorites, 2 own quotes; all
# when not given).
write_settings() {
    local folder="$1" on="$2" tool="$3" source="${4:-0}"
    "$tool" write "$folder/PersonalData.plimo" <<JSON
{"class": "PersonalData", "value": {
 "Gestures": {"DoubleTap": false, "LongTap": false, "SlideTap": false},
 "IncludeOwnQuotes": true,
 "Music": {"CustomMusicLocation": "", "MusicIndex": 1, "Play": false},
 "Notifications": {"Days": [], "EndingTime": {"kind": 0, "ticks": 639343368000000000},
  "NewQuotesNotification": true, "QuotesPerDay": 0, "QuotesSource": $source,
  "ScheduledNotification": $on,
  "StartingTime": {"kind": 0, "ticks": 639343044000000000}},
 "Requests": {"CurrentRequestsSent": 0, "NextResetDate": {"kind": 2, "ticks": 639343379327800000}}}}
JSON
}

# One planned quote, as the plan file holds it: id, milliseconds since the epoch, text.
plan_entry() {
    printf '{"id":"%s","at":%s,"title":"Tovi","body":"%s","channel":"quotes_notification0",' \
        "$1" "$2" "$3"
    printf '"wallClock":0,"smallIcon":"icon_small","largeIcon":"icon_large","reschedule":false}'
}

# Writes the plan file of folder $1 from the entries that follow, replacing it whole.
write_plan() {
    local folder="$1"
    shift
    local IFS=,
    printf '{"channels":[],"notifications":[%s]}' "$*" > "$folder/ScheduledNotifications.json.tmp"
    mv "$folder/ScheduledNotifications.json.tmp" "$folder/ScheduledNotifications.json"
}

now_ms() { date +%s%3N; }

has_server() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q 'boolean true'
}

# Starts dunst on this session's bus and a dbus-monitor that writes what it is asked to show
# to $1; their pids go to session_pids.
session_pids=()
start_notification_server() {
    local log="$1"
    dbus-monitor --session \
        "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
        > "$log" 2>/dev/null &
    session_pids+=($!)
    : > "$log.dunstrc"
    dunst -conf "$log.dunstrc" > "$log.dunst" 2>&1 &
    session_pids+=($!)
    for _ in $(seq 50); do has_server && return 0; sleep 0.1; done
    echo "dunst did not start"
    cat "$log.dunst"
    return 1
}

stop_notification_server() {
    local pid
    for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${session_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    session_pids=()
}

# How many times the server was asked to show a body that holds $2.
times_shown() { grep -cF "string \"$2" "$1" || true; }

# Waits up to $3 tenths of a second for the server to have shown $2.
wait_shown() {
    local log="$1" text="$2" tenths="${3:-100}"
    for _ in $(seq "$tenths"); do
        [[ "$(times_shown "$log" "$text")" -gt 0 ]] && return 0
        sleep 0.1
    done
    return 1
}

# The delivery agents serving folder $1: their pids, one a line.
agents_of() {
    local proc
    for proc in /proc/[0-9]*; do
        [[ "$(readlink "$proc/exe" 2>/dev/null)" == */tovi-notifier* ]] || continue
        tr '\0' '\n' < "$proc/cmdline" 2>/dev/null | grep -qxF "$1" && basename "$proc"
    done
    return 0
}

# Waits up to $2 tenths of a second for no agent to serve folder $1.
wait_no_agent() {
    for _ in $(seq "${2:-50}"); do
        [[ -z "$(agents_of "$1")" ]] && return 0
        sleep 0.1
    done
    return 1
}
