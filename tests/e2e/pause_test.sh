#!/usr/bin/env bash
# Pausing from the keyboard (F10, then P): copies made while paused are never sent to the
# dictionary, not even once watching is resumed; the next copy after the resume is. A secret
# copied while paused is still remembered as one. Started with --paused, the program looks
# nothing up until resumed.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

# F10 then P in window $wid: the first menu's 暂停取词.
toggle_pause() {
  xdotool windowfocus --sync "$wid"
  xdotool key F10
  sleep 0.5
  xdotool key p
  sleep 0.5
}
lookups() { grep -c "/search?" "$SERVER_LOG"; }

start_program "$program"
sleep 1
copy_text "hello"
wait_for_request "/search?q=hello&keyfrom=" 5 >/dev/null || fail "no request for hello"

toggle_pause
copy_text "secretword"
sleep 2
! grep -q "q=secretword" "$SERVER_LOG" || fail "a copy made while paused was looked up"
# A password manager's copy while paused is still taken in as secret: put back later without
# its mark, after the resume, it is not looked up either.
out=$(mktemp)
"${X11_TEST_OWNER:?the test clipboard owner is handed in by ctest}" offer 30 0 \
  UTF8_STRING UTF8_STRING "s3cret-while-paused" \
  x-kde-passwordManagerHint x-kde-passwordManagerHint secret >"$out" 2>&1 &
CLIP_PID=$!
for ((i = 0; i < 50; i++)); do grep -q "request UTF8_STRING" "$out" && break; sleep 0.1; done
grep -q "request UTF8_STRING" "$out" ||
  fail "the program did not read the secret copy while paused: $(cat "$out")"
toggle_pause
sleep 2
! grep -q "q=secretword" "$SERVER_LOG" || fail "the copy made while paused was looked up on resume"
copy_text "s3cret-while-paused"
sleep 2
! grep -q "q=s3cret" "$SERVER_LOG" || fail "a secret copied while paused was looked up when put back"
copy_text "cool"
wait_for_request "/search?q=cool&keyfrom=" 5 >/dev/null || fail "no request for cool after resume"
close_with_escape "$wid"

# Started paused.
copy_text "before"
start_program "$program" --paused
sleep 1
copy_text "ice cream"
sleep 2
n=$(lookups)
grep -q "q=ice" "$SERVER_LOG" && fail "a copy was looked up although started with --paused"
toggle_pause
copy_text "tomato"
wait_for_request "/search?q=tomato&keyfrom=" 5 >/dev/null ||
  fail "no request for tomato after resuming; the server saw: $(cat "$SERVER_LOG")"
(($(lookups) == n + 1)) || fail "more than the one lookup after resuming"
close_with_escape "$wid"
echo "PASS"
