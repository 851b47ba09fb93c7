# Sourced by the end-to-end tests: a private Xvfb display for one test, stopped on exit.
# Every wait here is bounded.

start_xvfb() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local n
  if ! read -r -t 10 n <"$fifo"; then
    echo "FAIL: Xvfb did not start" >&2
    rm -f "$fifo"
    exit 1
  fi
  rm -f "$fifo"
  export DISPLAY=":$n"
  trap stop_all EXIT
}

stop_all() {
  [[ -n "${APP_PID:-}" ]] && kill "$APP_PID" 2>/dev/null
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
}

# Prints the id of the visible window with this exact title, waiting up to $2 seconds.
wait_for_window() {
  local title=$1 seconds=${2:-15} id
  for ((i = 0; i < seconds * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; sets EXIT_CODE (or fails).
wait_for_exit() {
  local pid=$1 seconds=${2:-10}
  for ((i = 0; i < seconds * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      EXIT_CODE=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
