#!/usr/bin/env bash
# What one copy costs the running program, under Xvfb with the loopback build and its
# fixture server: CPU time (user + system, from /proc) per copy handled, CPU time over 30 s
# of idling with the window open, and the time from the clipboard being set to the
# dictionary request arriving at the server.
#   bench/copy_cost.sh [BUILD_DIR] [COPIES]
set -euo pipefail
build=${1:-build/bench}
copies=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
export QT_QPA_PLATFORM=xcb
source "$here/copies.sh"

"$build/tests/e2e/tellavox_loopback" &
APP_PID=$!
wait_for_window TELLAVOX 15 >/dev/null || fail "no window"
sleep 2

measure_copies copy_text "$copies"
