#!/usr/bin/env bash
# A connectivity check that takes 6 s to be answered freezes nothing: the window answers
# pings and Esc ends the program at once with exit code 0 while the check is out; a copy
# made meanwhile is not heard, and once the check has passed copies are looked up.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
slow=$(mktemp -d)
cp "$fixtures"/* "$slow/"
touch "$slow/slow-check"
start_server "$server" "$slow"

"$program" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"
wait_for_request "/" 5 >/dev/null || fail "no connectivity check"
copy_text "early"
longest=$(ping_window "$wid" 1500) || fail "the window did not answer pings during the check"
((longest <= 500)) || fail "the window took $longest ms to answer a ping during the check"
started=$(date +%s%3N)
close_with_escape "$wid"
took=$(($(date +%s%3N) - started))
((took < 1000)) || fail "Esc during the check took $took ms to end the program"

"$program" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared the second time"
copy_text "during"
sleep 7  # the check's answer
copy_text "hello"
wait_for_request "/search?q=hello&" 5 >/dev/null || fail "no lookup after the check passed"
! grep -q "q=early\|q=during" "$SERVER_LOG" || fail "a copy made during the check was looked up"
close_with_escape "$wid"
rm -r "$slow"
echo "PASS (longest ping $longest ms during the check, Esc $took ms)"
