#!/usr/bin/env bash
# A program that takes the clipboard and then never answers (a hung program) must not freeze
# the window: it keeps answering the window manager's pings, the copy it never hands out is
# not looked up (nor as an empty word) and the panes keep the result before it, and the next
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
"$owner" hung 60 >"$out" 2>/dev/null &
HUNG_PID=$!
trap 'kill "$HUNG_PID" 2>/dev/null; stop_all' EXIT
for ((i = 0; i < 50; i++)); do grep -q owner "$out" && break; sleep 0.1; done
grep -q owner "$out" || fail "the hung owner did not take the clipboard"

longest=$(ping_window "$wid" 3500) || fail "the window could not be pinged"
((longest < 500)) || fail "a ping waited $longest ms while the hung program held the clipboard"

# 3.5 s of pings, then a second: well past the pause after the copy.
sleep 1
! grep -q "/search?q=&" "$SERVER_LOG" || fail "the hung copy was looked up as the empty word"
pane=$(read_pane "$wid" 300 44)
[[ "$pane" == $'\r\nint. 喂；哈罗' ]] || fail "after the hung copy the meaning pane holds $(printf %q "$pane")"

copied_at=$(date +%s%3N)
copy_text "hello"
line=$(wait_for_request "/search?q=hello&" 5) || fail "the copy after the hung one was not looked up"
after=$((${line%% *} - copied_at))
longest2=$(ping_window "$wid" 500) || fail "the window could not be pinged"
((longest2 < 500)) || fail "a ping waited $longest2 ms after the hung owner"

close_with_escape "$wid"
echo "PASS (longest ping ${longest} ms; next copy asked for ${after} ms after it)"
