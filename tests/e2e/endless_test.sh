#!/usr/bin/env bash
# A dictionary answer that never ends: the program holds a bounded part of it (it stays
# under 300 MB resident) and still looks up a newer copy.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/net_faults.sh"
start_xvfb
start_server "$server" "$fixtures"

start_program "$program"

# Two endless answers at once, the second copied while the first streams.
copy_text "endless"
wait_for_request "/search?q=endless&" 5 >/dev/null || fail "no request for the endless word"
sleep 1
copy_text "hello"
sleep 0.2
copy_text "endless"
for ((i = 0; i < 40; i++)); do
  (( $(grep -c "/search?q=endless&" "$SERVER_LOG") >= 2 )) && break
  sleep 0.1
done
sleep 3
kill -0 "$APP_PID" 2>/dev/null || fail "the program died on an endless answer"
peak=$(peak_rss_mb)
(( peak < 300 )) || fail "the program grew to $peak MB resident"

copied_at=$(date +%s%3N)
copy_text "hello"
line=$(wait_for_request "/search?q=hello&" 5) || fail "no lookup after the endless answers"
delay=$(( ${line%% *} - copied_at ))
p1=$(wait_for_pane "$wid" 100 44 $'\r\n[həˈləʊ]') ||
  fail "after the endless answers the pane holds $(printf %q "$p1")"
peak=$(peak_rss_mb)
(( peak < 300 )) || fail "the program grew to $peak MB resident"

close_with_escape "$wid"
echo "PASS (peak $peak MB resident; the newer copy was asked for $delay ms after it)"
