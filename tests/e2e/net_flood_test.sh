#!/usr/bin/env bash
# A dictionary whose answer to word $3 never ends: "trailers", a chunked body and then trailer
# lines without end; "endless", a body without end. The lookup ends at its bound (on header
# lines, on the body), the program's memory stays small, and a copy made while the flood
# would still run is looked up as usual.
set -u
program=$1 faults=$2 word=$3
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/net_faults.sh"
start_xvfb
start_fault_server "$faults" "$E2E_PORT"

start_program "$program"

start_ping 3000
copy_text "$word"
wait_for_request "/search?q=$word&" 5 >/dev/null || fail "the flooded word was not asked for"
expect_lookup after  # copied while the flood would still be running
expect_alive "after the $word flood"
check_ping "during and after the $word flood"
expect_memory_below 300
peak=$(peak_rss_mb)
close_with_escape "$wid"
echo "PASS (peak resident memory $peak MB)"
