#!/usr/bin/env bash
# A network reached only through the proxy that http_proxy names: nothing answers on the
# dictionary's own port, a proxy stand-in answers for it. The connectivity check and the
# lookups both go through the proxy, so a copy is looked up and shown.
set -u
program=$1 faults=$2
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/net_faults.sh"
start_xvfb
start_fault_server "$faults" 0
origin="http://127.0.0.1:$E2E_PORT"

env -u no_proxy -u NO_PROXY http_proxy="http://127.0.0.1:$FAULT_PORT" "$program" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"
wait_for_request "$origin/" 20 >/dev/null || fail "the connectivity check did not reach the proxy"

expect_lookup proxied "$origin"
start_ping 1000
check_ping "after a lookup through the proxy"
expect_memory_below 300
close_with_escape "$wid"
echo "PASS (the check and the lookup went through the proxy on port $FAULT_PORT)"
