# Sourced by the copy-cost benchmarks once the program (APP_PID) is up and idle: the
# measurements and the report they share, whatever desktop the copies are made on.

cpu_ms() {  # user + system time of process $1 in milliseconds
  local tck
  tck=$(getconf CLK_TCK)
  awk -v t="$tck" '{print int(($14 + $15) * 1000 / t)}' "/proc/$1/stat"
}

# CPU time over 30 s of idling, then $2 copies made with command $1 (given the text): CPU
# time per copy handled and the time from the command's start to the dictionary request.
measure_copies() {
  local copy=$1 copies=$2 idle0 idle1 start end set_at line sorted median
  local latencies=()
  idle0=$(cpu_ms "$APP_PID")
  sleep 30
  idle1=$(cpu_ms "$APP_PID")
  start=$(cpu_ms "$APP_PID")
  for ((i = 1; i <= copies; i++)); do
    # Timed from the start of the copying command, a few milliseconds before it owns the
    # clipboard.
    set_at=$(date +%s%3N)
    "$copy" "word$i"
    line=$(wait_for_request "/search?q=word$i&" 10) || fail "copy $i was not looked up"
    latencies+=($((${line%% *} - set_at)))
    sleep 0.3
  done
  end=$(cpu_ms "$APP_PID")
  sorted=$(printf '%s\n' "${latencies[@]}" | sort -n)
  median=$(sed -n "$(((copies + 1) / 2))p" <<<"$sorted")
  printf 'idle: %d ms CPU over 30 s\n' $((idle1 - idle0))
  awk -v t=$((end - start)) -v n="$copies" \
    'BEGIN { printf "per copy: %.1f ms CPU (%d copies, %d ms in all)\n", t / n, n, t }'
  printf 'copy to request: median %d ms, min %d, max %d\n' "$median" \
    "$(head -n 1 <<<"$sorted")" "$(tail -n 1 <<<"$sorted")"
}
