#!/usr/bin/env bash
# The delivery agent's life across desktop sessions, each with a private session bus
# (dbus-run-session) and a real notification server (dunst, watched with dbus-monitor):
#   1. with random quotes off, no agent is left once the app quits, nor after a login start;
#   2. an agent left behind by a session whose bus is gone gives way to the next session's,
#      which shows what is due there;
#   3. two sessions one after another each show their own quote once, and none twice.
# Run as
#   xvfb-run -a tests/dbus/dunst_sessions.sh path/to/tovi-notifier path/to/tovi path/to/tovi-data
set -euo pipefail
agent="$1"
app="$2"
tool="$3"
self="$(readlink -f "$0")"
source "$(dirname "$self")/session_support.sh"

# --- the steps, each run inside a session of its own ----------------------------------

app_runs() {
    local folder="$1"
    # A run shorter than the plan's two seconds, as the start-up report makes it.
    TOVI_STARTUP_REPORT=1 QT_QPA_PLATFORM=offscreen "$app" --data-dir "$folder" \
        > "$work/app-short.log" 2>&1 || return 1
    wait_no_agent "$folder" 30 || { echo "an agent is left after a short run"; return 1; }
    # A run that plans, then is ended by the session.
    QT_QPA_PLATFORM=offscreen timeout -s TERM 4 "$app" --data-dir "$folder" \
        > "$work/app-long.log" 2>&1 || true
    wait_no_agent "$folder" 30 || { echo "an agent is left after the app quit"; return 1; }
    # The login start, as the autostart entry makes it.
    timeout 5 "$agent" --data-dir "$folder" > "$work/agent-login.log" 2>&1 ||
        { echo "the login start did not end at once"; return 1; }
}

first_session() {
    local folder="$1" log="$2"
    start_notification_server "$log"
    "$agent" --data-dir "$folder" --app /bin/true > "$work/agent-1.log" 2>&1 &
    wait_shown "$log" "Prima sesiune" || { echo "the first session's quote was not shown"; return 1; }
    # Debian keeps a user's processes after logout; this one is stopped too, so that it
    # cannot see its bus go and is still there, lock and all, when the next session begins.
    kill -STOP "$(sed -n 1p "$folder/notifier.lock")"
}

second_session() {
    local folder="$1" log="$2" stale="$3"
    start_notification_server "$log"
    # What is due in this session, planned next to what the first one showed.
    write_plan "$folder" "$(plan_entry first "$((start + 1500))" "Prima sesiune")" \
        "$(plan_entry second "$(($(now_ms) + 2000))" "A doua sesiune")" \
        "$(plan_entry later "$((start + 864000000))" "Peste zece zile")"
    "$agent" --data-dir "$folder" --app /bin/true > "$work/agent-2.log" 2>&1 &
    kill -CONT "$stale"
    wait_shown "$log" "A doua sesiune" 150 ||
        { echo "the second session's quote was not shown"; return 1; }
    kill -0 "$stale" 2>/dev/null && { echo "the stale agent $stale is still there"; return 1; }
    return 0
}

# Inside a session: the named step, with the same arguments.
if [[ "${4:-}" == --in-session ]]; then
    step="$5"
    shift 5
    trap stop_notification_server EXIT
    "$step" "$@"
    exit
fi
in_session() { dbus-run-session -- "$self" "$agent" "$app" "$tool" --in-session "$@"; }

work="$(mktemp -d)"
export work
cleanup() {
    local pid
    # Only agents this test started, found by their folder; a stopped one is woken to end.
    for folder in "$work"/*/; do
        for pid in $(agents_of "${folder%/}"); do
            kill -CONT "$pid" 2>/dev/null || true
            kill "$pid" 2>/dev/null || true
        done
    done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        [[ -f "$log" ]] && { echo "--- $log"; cat "$log"; }
    done
    exit 1
}

# --- 1. Random quotes off --------------------------------------------------------------

off="$work/off"
mkdir "$off"
# A first run makes the app's files with its defaults: random quotes off.
TOVI_STARTUP_REPORT=1 QT_QPA_PLATFORM=offscreen dbus-run-session -- \
    "$app" --data-dir "$off" > "$work/first-run.log" 2>&1 || fail "the app's first run failed"
in_session app_runs "$off" || fail "random quotes off: the app or the login start failed"
wait_no_agent "$off" 30 || fail "random quotes off: an agent is left: $(agents_of "$off")"
echo "PASS: random quotes off leaves no agent"

# --- 2. and 3. Two sessions one after another -------------------------------------------

sessions="$work/sessions"
mkdir "$sessions"
write_settings "$sessions" true "$tool" > /dev/null
start="$(now_ms)"
write_plan "$sessions" "$(plan_entry first "$((start + 1500))" "Prima sesiune")" \
    "$(plan_entry later "$((start + 864000000))" "Peste zece zile")"
in_session first_session "$sessions" "$work/session-1.log" || fail "first session"
stale="$(sed -n 1p "$sessions/notifier.lock")"
kill -0 "$stale" 2>/dev/null || fail "no agent was left by the first session"
export start
in_session second_session "$sessions" "$work/session-2.log" "$stale" || fail "second session"
echo "PASS: the agent left by a session that is gone gives way to the next session's"

[[ "$(times_shown "$work/session-1.log" "Prima sesiune")" == 1 ]] ||
    fail "the first session showed its quote $(times_shown "$work/session-1.log" "Prima sesiune") times"
[[ "$(times_shown "$work/session-1.log" "A doua sesiune")" == 0 ]] ||
    fail "the first session showed the second one's quote"
[[ "$(times_shown "$work/session-2.log" "A doua sesiune")" == 1 ]] ||
    fail "the second session showed its quote $(times_shown "$work/session-2.log" "A doua sesiune") times"
[[ "$(times_shown "$work/session-2.log" "Prima sesiune")" == 0 ]] ||
    fail "the second session showed the first one's quote again"
# Its bus gone with its session, the second agent ends too.
wait_no_agent "$sessions" 50 || fail "an agent is left after the last session: $(agents_of "$sessions")"
echo "PASS: two sessions one after another, one delivery each"
echo "3 passed, 0 failed"
