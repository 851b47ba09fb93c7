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

cpu_ms() {  # user + system time of process $1 in milliseconds
  local tck
  tck=$(getconf CLK_TCK)
  awk -v t="$tck" '{print int(($14 + $15) * 1000 / t)}' "/proc/$1/stat"
}

env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$build/tests/e2e/tellavox_loopback" \
  >"$WL_RUNTIME/app.log" 2>&1 &
APP_PID=$!
wait_for_window TELLAVOX 20 >/dev/null || fail "no window"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"
spawn_as_user weston-flower >/dev/null 2>&1
NATIVE_PID=$!
sleep 2

idle0=$(cpu_ms "$APP_PID")
sleep 30
idle1=$(cpu_ms "$APP_PID")

latencies=()
start=$(cpu_ms "$APP_PID")
for ((i = 1; i <= copies; i++)); do
  set_at=$(date +%s%3N)
  wl_copy "word$i"
  line=$(wait_for_request "/search?q=word$i&" 10) || fail "copy $i was not looked up"
  latencies+=($(( ${line%% *} - set_at )))
  sleep 0.3
done
end=$(cpu_ms "$APP_PID")
sorted=$(printf '%s\n' "${latencies[@]}" | sort -n)
median=$(sed -n "$(( (copies + 1) / 2 ))p" <<<"$sorted")
printf 'idle: %d ms CPU over 30 s\n' $((idle1 - idle0))
awk -v t=$((end - start)) -v n="$copies" \
  'BEGIN { printf "per copy: %.1f ms CPU (%d copies, %d ms in all)\n", t / n, n, t }'
printf 'copy to request: median %d ms, min %d, max %d\n' "$median" \
  "$(head -n 1 <<<"$sorted")" "$(tail -n 1 <<<"$sorted")"
