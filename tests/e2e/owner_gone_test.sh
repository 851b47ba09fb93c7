#!/usr/bin/env bash
# The program a word was copied from closes: that is not a copy. The label and both panes keep
# what the copy put there and nothing is looked up.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

start_program "$program"
sleep 0.5
empty_label=$(label_digest "$wid")

copy_text "hello"
wait_for_request "/search?q=hello&" 5 >/dev/null || fail "hello was not looked up"
pane1=$(wait_for_pane "$wid" 100 44 $'\r\n[həˈləʊ]') ||
  fail "transcription pane holds $(printf %q "$pane1")"
pane2=$(read_pane "$wid" 300 44)
label=$(label_digest "$wid")
[[ "$label" != "$empty_label" ]] || fail "the label did not show the copy"
lookups=$(grep -c "/search?" "$SERVER_LOG")

kill "$CLIP_PID"  # the program the word was copied from closes
wait "$CLIP_PID" 2>/dev/null
CLIP_PID=
sleep $((2 * E2E_SLOW))
n=$(grep -c "/search?" "$SERVER_LOG")
((n == lookups)) || fail "the closing was looked up: $(tail -n 1 "$SERVER_LOG")"
[[ "$(label_digest "$wid")" == "$label" ]] || fail "the label changed when the owner closed"
[[ "$(read_pane "$wid" 100 44)" == "$pane1" ]] || fail "the transcription pane changed"
[[ "$(read_pane "$wid" 300 44)" == "$pane2" ]] || fail "the meaning pane changed"

# The next copy is looked up as usual.
copy_text "ice cream"
wait_for_request "/search?q=ice%20cream&" 5 >/dev/null || fail "the copy after the closing was not looked up"
close_with_escape "$wid"
echo "PASS"
