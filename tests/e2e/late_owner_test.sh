#!/usr/bin/env bash
# Programs that answer for the clipboard late: the test's own owner, busy 1.4 s before each of
# its two answers (the list of its targets, then its text), and xclip and xsel frozen 3 s
# right after they took the clipboard (a program busy at that moment). However late the text
# comes, it is looked up once it is there, never as an empty word before it, and the panes
# keep the result before it meanwhile. A late copy that a newer one overtook is not looked up.
set -u
program=$1 server=$2 fixtures=$3
owner=${X11_TEST_OWNER:?the misbehaving clipboard owner is handed in by ctest}
freeze=${FREEZE_ON_OWN:?the freezing preload is handed in by ctest}
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"
start_program "$program"
LATE_PID=
trap 'kill "$LATE_PID" 2>/dev/null; stop_all' EXIT

copy_text "hello"
wait_for_request "/search?q=hello&" 5 >/dev/null || fail "the first copy was not looked up"
sleep 0.5

# Fails unless the panes still show hello's result.
expect_hello() {
  local pane
  pane=$(read_pane "$wid" 300 44)
  [[ "$pane" == $'\r\nint. 喂；哈罗' ]] || fail "$1: the meaning pane holds $(printf %q "$pane")"
}
# Fails unless word $2 is asked for once, between $3 and $4 s after the copy began at $1 (ms).
expect_late_lookup() {
  local began=$1 word=$2 earliest=$3 latest=$4 line at
  line=$(wait_for_request "/search?q=$word&" "$latest" "$seen") || fail "$word was not looked up"
  at=$((${line%% *} - began))
  ((at >= earliest * 1000)) || fail "$word was looked up $at ms after its copy, before its owner answered"
  sleep 0.5
  (($(tail -n +$((seen + 1)) "$SERVER_LOG" | grep -c "/search?") == 1)) ||
    fail "besides $word: $(tail -n +$((seen + 1)) "$SERVER_LOG" | grep "/search?" | xargs)"
  echo "$word looked up $at ms after its copy"
}

expect_hello "after the first copy"

# The test's owner: its text comes some 2.8 s after the copy.
seen=$(wc -l <"$SERVER_LOG")
began=$(date +%s%3N)
out=$(mktemp)
"$owner" offer 30 1400 UTF8_STRING UTF8_STRING slowpoke >"$out" 2>&1 &
LATE_PID=$!
sleep 2.5
expect_hello "before the late owner answered"
expect_late_lookup "$began" slowpoke 2 8
grep -q "^error" "$out" && fail "the late owner received an X error: $(cat "$out")"

# Real owners frozen 3 s, each with a word of its own (the same word again would be the
# window's own text).
for frozen in "xclip -selection clipboard -quiet" "xsel --clipboard --input --nodetach"; do
  kill "$LATE_PID" 2>/dev/null
  word=frozen${frozen%% *}
  seen=$(wc -l <"$SERVER_LOG")
  began=$(date +%s%3N)
  printf '%s' "$word" | LD_PRELOAD=$freeze $frozen >/dev/null 2>&1 &
  LATE_PID=$!
  sleep 3
  kill -CONT "$LATE_PID"
  expect_late_lookup "$began" "$word" 3 5
  kill -0 "$LATE_PID" 2>/dev/null || fail "${frozen%% *} did not live on"
done

# A late copy overtaken by a newer one is not looked up.
kill "$LATE_PID" 2>/dev/null
seen=$(wc -l <"$SERVER_LOG")
"$owner" offer 30 1400 UTF8_STRING UTF8_STRING overtaken >"$out" 2>&1 &
LATE_PID=$!
sleep 0.5
copy_text "cool"
wait_for_request "/search?q=cool&" 5 "$seen" >/dev/null || fail "the newer copy was not looked up"
sleep 3.5
! grep -q "/search?q=overtaken&" "$SERVER_LOG" || fail "the overtaken late copy was looked up"

close_with_escape "$wid"
echo "PASS"
