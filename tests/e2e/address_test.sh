#!/usr/bin/env bash
# Addresses from the network read as they are written: the update page announces the download
# page at an address with user information before its host, which is reached at that host;
# then at a port past 65535, which is no port: nothing is fetched (a wrapped port would reach
# the test's server), and the window keeps answering.
set -u
program=$1 server=$2
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wm.sh"
source "$(dirname "$0")/update_area.sh"
start_xvfb
start_update_site "$server"

# Announces version v1.1 with its download page at $1.
announce() {
  printf '【number】v1.1【/number】【paper】notes【/paper】【website】%s【/website】' "$1" |
    iconv -f UTF-8 -t CP936 >"$web/update-info"
}

announce "http://nobody:secret@127.0.0.1:$E2E_PORT/pan/abc"
launch
choose 20 1  # about > update
wait_for_request /update-info 10 >/dev/null || fail "the update page was not fetched"
wait_for_request /pan/abc 10 >/dev/null ||
  fail "the download page behind user information was not fetched: $(cat "$SERVER_LOG")"
close_with_escape "$wid"

announce "http://127.0.0.1:$((E2E_PORT + 65536))/pan/abc"
pages=$(requests /pan/abc)
updates=$(requests /update-info)
launch
choose 20 1  # about > update
wait_until "the update page was not fetched again" "(( \$(requests /update-info) > updates ))" 10
sleep 3
(($(requests /pan/abc) == pages)) || fail "a port past 65535 reached port $E2E_PORT"
longest=$(ping_window "$wid" 1000) || fail "the window did not answer pings"
((longest < 500)) || fail "the window took $longest ms to answer a ping"
close_with_escape "$wid"
echo "PASS"
