#!/usr/bin/env bash
# A dictionary that announces a body of 1 GiB (and then sends without end) to a program whose
# address space is limited: nothing is reserved for the announced length, the lookup fails,
# the program lives on, and the next copy is looked up as usual.
set -u
program=$1 faults=$2
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/net_faults.sh"
start_xvfb
start_fault_server "$faults" "$E2E_PORT"

start_program "$program"

# Room for the program's own growth, not for the announced gigabyte.
vm_kb=$(awk '/^VmSize:/ {print $2}' "/proc/$APP_PID/status")
prlimit --pid "$APP_PID" --as=$(((vm_kb + 768 * 1024) * 1024)) ||
  fail "cannot limit the program's address space"

start_ping 2000
copy_text huge
wait_for_request "/search?q=huge&" 5 >/dev/null || fail "the word was not asked for"
sleep 1
expect_alive "after the announced gigabyte"
check_ping "during and after the announced gigabyte"
expect_lookup after
expect_memory_below 300
peak=$(peak_rss_mb)
close_with_escape "$wid"
echo "PASS (peak resident memory $peak MB, address space limited to $((vm_kb / 1024 + 768)) MB)"
