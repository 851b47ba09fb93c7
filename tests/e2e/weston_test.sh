#!/usr/bin/env bash
# A native Wayland run (the user chose QT_QPA_PLATFORM=wayland) under weston, a compositor
# without data-control: the program says once that copies are heard only while its window
# has the focus, and the focus changes never make it look up an empty word.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/wayland.sh"
require_commands weston weston-flower wl-copy setpriv Xvfb
start_weston_on_xvfb
start_server "$server" "$fixtures"

QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland "$program" >"$WL_RUNTIME/app.log" 2>&1 &
APP_PID=$!
wait_for_request "/" 20 >/dev/null || fail "no connectivity check: $(cat "$WL_RUNTIME/app.log")"
sleep 1
n=$(grep -c "copies are heard only while its window has the focus" "$WL_RUNTIME/app.log")
[[ $n -eq 1 ]] || fail "the notice was said $n times: $(cat "$WL_RUNTIME/app.log")"
n=$(grep -c "a Wayland compositor cannot keep the window above others" "$WL_RUNTIME/app.log")
[[ $n -eq 1 ]] || fail "the stacking notice was said $n times: $(cat "$WL_RUNTIME/app.log")"

# Focus goes away and comes back: to a native window and back, and to each wl-copy (which
# takes the focus to set the selection, without data-control).
for round in 1 2; do
  spawn_as_user weston-flower >/dev/null 2>&1
  NATIVE_PID=$!
  sleep 1
  kill "$NATIVE_PID"
  wait "$NATIVE_PID" 2>/dev/null
  NATIVE_PID=
  sleep 0.5
done
for word in alpha bravo; do
  wl_copy "$word"
  sleep 1.5
done
sleep 1
kill -0 "$APP_PID" || fail "the program ended: $(cat "$WL_RUNTIME/app.log")"
! grep -q "/search?q=&" "$SERVER_LOG" || fail "an empty word was looked up: $(cat "$SERVER_LOG")"
heard=$(grep -o "/search?q=[a-z]*" "$SERVER_LOG" | sed 's|/search?q=||' | paste -sd ' ')
echo "PASS (looked up: ${heard:-none})"
