#!/usr/bin/env bash
# The real program under Xvfb: its window opens centred, on top, and Esc ends the process
# with exit code 0. Without a display it says so and exits with 255.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"

# No display at all: a clear message, exit code 255, no window.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1 >/dev/null)
code=$?
[[ $code -eq 255 ]] || fail "without a display the exit code is $code, not 255"
grep -q "cannot create its window" <<<"$err" || fail "without a display stderr says: $err"

start_xvfb
start_server "$server" "$fixtures"
"$program" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"

eval "$(xdotool getwindowgeometry --shell "$wid")"
[[ $WIDTH -eq 395 ]] || fail "window width $WIDTH"
(( X == (1280 - 401) / 2 && Y == (800 - 117) / 2 )) || fail "window at $X,$Y, not centred"
xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "not always on top"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check reached the server"

close_with_escape "$wid"
echo "PASS"
