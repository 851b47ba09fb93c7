#!/usr/bin/env bash
# A program that takes the clipboard and then never answers (a hung program) must not freeze
# the window: it keeps answering the window manager's pings, the copy counts as one of no text
# once the clipboard read's 2 s bound has passed (the empty word is looked up), and the next
# ordinary copy is looked up as usual.
set -u
program=$1 server=$2 fixtures=$3
owner=${X11_TEST_OWNER:?the misbehaving clipboard owner is handed in by ctest}
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

start_program "$program"

copy_text "ice cream"
wait_for_request "/search?q=ice%20cream&" 5 >/dev/null || fail "the first copy was not looked up"

# The hung owner takes the clipboard from xclip, which then ends by itself.
out=$(mktemp)
taken_at=$(date +%s%3N)  # no later than the change
"$owner" hung 60 >"$out" 2>/dev/null &
HUNG_PID=$!
trap 'kill "$HUNG_PID" 2>/dev/null; stop_all' EXIT
for ((i = 0; i < 50; i++)); do grep -q owner "$out" && break; sleep 0.1; done
grep -q owner "$out" || fail "the hung owner did not take the clipboard"

longest=$(ping_window "$wid" 3500) || fail "the window could not be pinged"
((longest < 500)) || fail "a ping waited $longest ms while the hung program held the clipboard"

line=$(wait_for_request "/search?q=&keyfrom=" 3) ||
  fail "the hung copy did not count as one of no text; the server saw: $(cat "$SERVER_LOG")"
delay=$((${line%% *} - taken_at))
((delay >= 2450 && delay < 4500)) || fail "the empty word was asked for $delay ms after the copy"

copied_at=$(date +%s%3N)
copy_text "hello"
line=$(wait_for_request "/search?q=hello&" 5) || fail "the copy after the hung one was not looked up"
after=$((${line%% *} - copied_at))
longest2=$(ping_window "$wid" 500) || fail "the window could not be pinged"
((longest2 < 500)) || fail "a ping waited $longest2 ms after the hung owner"

close_with_escape "$wid"
echo "PASS (longest ping ${longest} ms; empty word asked for ${delay} ms after the hung copy; next copy asked for ${after} ms after it)"
