#!/usr/bin/env bash
# The restart after the program's file was replaced (an upgrade, a rebuild): the new file is
# started and shows its window. With no file left to start, the running instance stays open.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

# A copy of the program that the test may replace; the web view helper beside it.
dir=$(mktemp -d)
cp "$program" "$dir/tellavox_loopback"
cp "$(dirname "$program")/tellavox_webview" "$dir/" 2>/dev/null

"$dir/tellavox_loopback" 2>/dev/null &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no main window appeared"
wait_for_request / 20 >/dev/null || fail "no connectivity check"
TROUBLE=105

# Replaced the way package managers do: a new file renamed over the old one.
cp "$program" "$dir/new" && mv -f "$dir/new" "$dir/tellavox_loopback"
[[ "$(readlink "/proc/$APP_PID/exe")" == *"(deleted)" ]] || fail "the file was not replaced"

restart_from_menu $TROUBLE 5 || fail "no new instance showed its window after a replace"
new=$APP_PID
[[ "$(readlink "/proc/$new/exe")" == "$dir/tellavox_loopback" ]] ||
  fail "the new instance runs $(readlink "/proc/$new/exe")"

# No file at all: the restart cannot start anything, and this instance stays.
wid=$(wait_for_window TELLAVOX 15) || fail "the new instance has no window"
wait_for_request / 20 >/dev/null
rm -f "$dir/tellavox_loopback"
label=$(label_digest "$wid")
choose $TROUBLE 2
# The word label says the restart failed once the start has been tried; the program would
# have ended by then.
for ((i = 0; i < 50; i++)); do
  [[ "$(label_digest "$wid")" != "$label" ]] && break
  sleep 0.1
done
[[ "$(label_digest "$wid")" != "$label" ]] || fail "the word label did not say the restart failed"
kill -0 "$APP_PID" 2>/dev/null || fail "a restart that could not start anything ended the program"
[[ -n "$(xdotool search --onlyvisible --name '^TELLAVOX$' 2>/dev/null)" ]] ||
  fail "the window went away after a failed restart"
# Not our child, so its exit code cannot be had: it is enough that Esc ends it.
xdotool windowfocus --sync "$wid" key Escape
for ((i = 0; i < 100; i++)); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$APP_PID" 2>/dev/null && fail "Esc did not end the restarted instance"
APP_PID=
echo "PASS"
