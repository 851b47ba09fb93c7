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

cpu_ms() {  # user + system time of process $1 in milliseconds
  local tck
  tck=$(getconf CLK_TCK)
  awk -v t="$tck" '{print int(($14 + $15) * 1000 / t)}' "/proc/$1/stat"
}

"$build/tests/e2e/tellavox_loopback" &
APP_PID=$!
wait_for_window TELLAVOX 15 >/dev/null || fail "no window"
sleep 2

idle0=$(cpu_ms "$APP_PID")
sleep 30
idle1=$(cpu_ms "$APP_PID")

latencies=()
start=$(cpu_ms "$APP_PID")
for ((i = 1; i <= copies; i++)); do
  # Timed from the start of xclip, a few milliseconds before it owns the clipboard.
  set_at=$(date +%s%3N)
  copy_text "word$i"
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
