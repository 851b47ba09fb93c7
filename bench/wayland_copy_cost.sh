#!/usr/bin/env bash
# What one copy costs the running program in a Wayland session on sway (headless, XWayland
# on), the window on XWayland and the clipboard heard through data-control, with the loopback
# build and its fixture server, weston-flower holding the focus: CPU time (user + system,
# from /proc) per copy handled, CPU time over 30 s of idling, and the time from the start of
# wl-copy to the dictionary request. bench/copy_cost.sh gives the same figures under Xvfb.
#   bench/wayland_copy_cost.sh [BUILD_DIR] [COPIES]
set -euo pipefail
build=${1:-build/bench}
copies=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/wayland.sh"
start_sway
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
source "$here/copies.sh"

env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$build/tests/e2e/tellavox_loopback" \
  >"$WL_RUNTIME/app.log" 2>&1 &
APP_PID=$!
wait_for_window TELLAVOX 20 >/dev/null || fail "no window"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"
spawn_as_user weston-flower >/dev/null 2>&1
NATIVE_PID=$!
sleep 2

measure_copies wl_copy "$copies"
