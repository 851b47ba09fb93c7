#!/usr/bin/env bash
# A native Wayland run (the user chose QT_QPA_PLATFORM=wayland) under weston, a compositor
# without data-control: the program says once that copies are heard only while its window
# has the focus, and the focus changes never make it look up an empty word. Then the run the
# program chooses itself in a Wayland session, through XWayland, where weston passes a native
# program's copy on to X11 clients only at the next focus change: it says that once, and the
# newest copy, heard late, is still looked up.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/wayland.sh"
require_commands weston weston-flower wl-copy setpriv Xvfb Xwayland
start_weston_on_xvfb xwayland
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
! grep -q "heard only at the next focus change" "$WL_RUNTIME/app.log" ||
  fail "the native window said what only XWayland's path does: $(cat "$WL_RUNTIME/app.log")"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null

# Through XWayland: no backend chosen, both displays there.
seen=$(wc -l <"$SERVER_LOG")
DISPLAY=$WESTON_X11 XDG_SESSION_TYPE=wayland "$program" >"$WL_RUNTIME/x11.log" 2>&1 &
APP_PID=$!
wait_for_request "/" 20 "$seen" >/dev/null || fail "no connectivity check: $(cat "$WL_RUNTIME/x11.log")"
sleep 1
n=$(grep -c "copies made in native Wayland programs are heard only at the next focus change" \
  "$WL_RUNTIME/x11.log")
[[ $n -eq 1 ]] || fail "the late-copies notice was said $n times: $(cat "$WL_RUNTIME/x11.log")"
! grep -q "copies are heard only while its window has the focus" "$WL_RUNTIME/x11.log" ||
  fail "the XWayland window said it hears copies only with the focus"
# Three copies 1.2 s apart, a native window holding the focus; then the focus changes once.
spawn_as_user weston-flower >/dev/null 2>&1
NATIVE_PID=$!
sleep 1
for word in charlie delta echo; do
  wl_copy "$word"
  sleep 1.2
done
kill "$NATIVE_PID"
wait "$NATIVE_PID" 2>/dev/null
NATIVE_PID=
wait_for_request "/search?q=echo&" 10 "$seen" >/dev/null ||
  fail "the newest copy was not looked up after the focus changed: $(tail -n 5 "$SERVER_LOG")"
late=$(awk -v n="$seen" 'NR > n' "$SERVER_LOG" | grep -o "/search?q=[a-z]*" |
  sed 's|/search?q=||' | paste -sd ' ')
kill -0 "$APP_PID" || fail "the program ended: $(cat "$WL_RUNTIME/x11.log")"
echo "PASS (natively looked up: ${heard:-none}; through XWayland: ${late:-none})"
