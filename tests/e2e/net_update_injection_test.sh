#!/usr/bin/env bash
# The update page announces a download address with CR LF and a header line inside it: the
# download page is requested, and no injected header line reaches the server.
set -u
program=$1 faults=$2
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/net_faults.sh"
start_xvfb
start_fault_server "$faults" "$E2E_PORT"
export QTWEBENGINE_DISABLE_SANDBOX=1

start_program "$program"

choose 20 1  # about > update

wait_for_request /update-info 10 >/dev/null || fail "the update page was not fetched"
wait_for_request /download 10 >/dev/null || fail "the download page was not fetched"
head=$(awk '/^GET \/download /, /^\r$/' "$SERVER_LOG.heads")
grep -q $'^Referer: xX-Injected: 1http://127.0.0.1:'"$E2E_PORT"$'/download\r$' <<<"$head" ||
  fail "the download request has no Referer made of the address: $head"
! grep -qi '^X-Injected' <<<"$head" || fail "an injected header line reached the server: $head"
start_ping 1000
check_ping "after the update check"
expect_alive "after the update check"
expect_memory_below 300
close_with_escape "$wid"
echo "PASS"
