#!/usr/bin/env bash
# The main job end to end: a copy anywhere is looked up half a second later and its
# transcription and first meaning land in the two panes, as a user reads them back.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

copy_text "before start"  # what was on the clipboard before the program started
"$program" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"
sleep 1
! grep -q "q=before" "$SERVER_LOG" || fail "text from before the start was looked up"

copied_at=$(date +%s%3N)
copy_text "ice cream"
line=$(wait_for_request "/search?q=ice%20cream&keyfrom=fanyi.smartResult" 5) ||
  fail "no dictionary request; the server saw: $(cat "$SERVER_LOG")"
delay=$(( ${line%% *} - copied_at ))
(( delay >= 450 && delay < 2000 )) || fail "the request came $delay ms after the copy"

sleep 0.5
pane1=$(read_pane "$wid" 100 44)
pane2=$(read_pane "$wid" 300 44)
[[ "$pane1" == $'\r\n[həˈləʊ]' ]] || fail "transcription pane holds $(printf %q "$pane1")"
[[ "$pane2" == $'\r\nint. 喂；哈罗' ]] || fail "meaning pane holds $(printf %q "$pane2")"

# Reading the panes did not count as a copy: one lookup so far.
n=$(grep -c "/search?" "$SERVER_LOG")
[[ $n -eq 1 ]] || fail "$n lookups instead of 1"

copy_text "a&b"
wait_for_request "/search?q=a%26b&keyfrom=" 5 >/dev/null || fail "a&b was not sent as one value"

close_with_escape "$wid"
echo "PASS (request $delay ms after the copy)"
