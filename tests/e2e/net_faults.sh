# Sourced after xvfb.sh by the end-to-end tests of hostile input (network answers, large
# copies and pages): the fault server (fault_server.cpp), the program's memory, its window's
# answer time, and the steps a user takes. Every wait here is bounded.

# Starts the fault server on port $2 (0: a free one) as the test's server: sets FAULT_PORT,
# SERVER_PID and SERVER_LOG (the request log; its heads are in $SERVER_LOG.heads).
start_fault_server() {
  local server=$1 port=$2 out
  SERVER_LOG=$(mktemp)
  out=$(mktemp)
  "$server" "$port" "$SERVER_LOG" 90 >"$out" 2>&1 &
  SERVER_PID=$!
  for ((i = 0; i < 50; i++)); do
    FAULT_PORT=$(awk '/^listening/ {print $2}' "$out")
    [[ -n "$FAULT_PORT" ]] && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$out" >&2
  fail "the fault server did not start"
}

# The program's peak resident memory so far, in MB.
peak_rss_mb() { awk '/^VmHWM:/ {print int($2 / 1024)}' "/proc/$APP_PID/status"; }

expect_memory_below() {
  local peak
  peak=$(peak_rss_mb)
  [[ -n "$peak" ]] || fail "the program is gone"
  ((peak < $1)) || fail "the program's resident memory peaked at $peak MB, not below $1 MB"
}

# Fails when the program has ended, saying how.
expect_alive() {
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID"
    local code=$?
    APP_PID=
    fail "the program ended $1 (exit code $code)"
  fi
}

# The window must answer _NET_WM_PING within 500 ms all along: start_ping times its answers
# for $1 ms in the background, check_ping waits for that and checks it, with what was going on
# ($1) for the message.
start_ping() {
  PING_OUT=$(mktemp)
  ping_window "$wid" "$1" >"$PING_OUT" &
  PING_PID=$!
}
check_ping() {
  wait "$PING_PID"
  local ms
  ms=$(cat "$PING_OUT")
  [[ -n "$ms" ]] || fail "the ping tool could not reach the window"
  ((ms <= 500)) || fail "the window took $ms ms to answer a ping $1"
  echo "ping $1: longest answer $ms ms"
}

# Copies $1 and expects its query at the server whose log is $SERVER_LOG (its target starting
# with ${2:-}/search) within 2.5 s of the copy (the 500 ms pause and some slack: a lookup
# still held up by a hostile answer shows here), then its transcription "[word]" in the
# first pane.
expect_lookup() {
  local word=$1 prefix=${2:-} copied line delay pane
  copied=$(date +%s%3N)
  copy_text "$word"
  line=$(wait_for_request "$prefix/search?q=$word&" 10) ||
    fail "no lookup of $word; the server saw: $(cat "$SERVER_LOG")"
  delay=$((${line%% *} - copied))
  ((delay < 2500)) || fail "the lookup of $word was asked for $delay ms after its copy"
  for ((i = 0; i < 10; i++)); do
    sleep 0.3
    pane=$(read_pane "$wid" 100 44)
    [[ "$pane" == $'\r\n['"$word]" ]] && return 0
  done
  fail "after the lookup of $word the transcription pane holds $(printf %q "$pane")"
}
