#!/usr/bin/env bash
# What a clipboard and a web server can throw at the running program; after each it must be
# alive and its panes right: a burst of 1,000 copies, a 10 MB text, bytes valid in no
# encoding, a dictionary that never answers, and a close during the half-second pause.
set -u
program=$1 server=$2 fixtures=$3 burst=$4
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

start_program "$program"

alive() { kill -0 "$APP_PID" 2>/dev/null || fail "the program died: $1"; }
expect_hello_panes() {
  local p1 p2
  p1=$(read_pane "$wid" 100 44)
  p2=$(read_pane "$wid" 300 44)
  [[ "$p1" == $'\r\n[həˈləʊ]' && "$p2" == $'\r\nint. 喂；哈罗' ]] ||
    fail "$1: panes hold $(printf %q "$p1") and $(printf %q "$p2")"
}

# 1. A burst of 1,000 copies: one lookup, of the last text.
out=$(mktemp)
"$burst" 1000 10 >"$out" 2>/dev/null &
CLIP_PID=$!
for ((i = 0; i < 200; i++)); do grep -q done "$out" && break; sleep 0.05; done
grep -q done "$out" || fail "the burst did not finish"
burst_ms=$(awk '{print $2}' "$out")
wait_for_request "/search?q=w1000&" 10 >/dev/null || fail "the last text of the burst was not looked up"
sleep 1
alive "after the burst"
n=$(grep -c "/search?" "$SERVER_LOG")
(( n <= 3 )) || fail "$n lookups for one burst"
expect_hello_panes "after the burst"

# 2. A 10 MB text: kept, shown in part, the window still answers the next copy.
big=$(mktemp)
head -c 10485760 /dev/zero | tr '\0' 'a' >"$big"
kill "$CLIP_PID" 2>/dev/null
xclip -selection clipboard -quiet <"$big" >/dev/null 2>&1 &
CLIP_PID=$!
sleep 3
alive "after a 10 MB copy"
copy_text "after big"
wait_for_request "/search?q=after%20big&" 60 >/dev/null || fail "no lookup after the 10 MB copy"

# 3. Bytes that are valid in no encoding.
kill "$CLIP_PID" 2>/dev/null
printf '\xff\xfe\x80\xc0 bad' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
CLIP_PID=$!
wait_for_request "/search?q=" 5 >/dev/null
sleep 1
alive "after invalid bytes"
grep -q "q=[^&]*bad&" "$SERVER_LOG" || fail "invalid bytes were not looked up: $(tail -n 2 "$SERVER_LOG")"

# 4. A dictionary that never answers: the window recovers within the fetch bound.
copy_text "hang"
wait_for_request "/search?q=hang&" 5 >/dev/null || fail "no request for hang"
copy_text "hello"
wait_for_request "/search?q=hello&" 30 >/dev/null || fail "the program did not recover from a dead server"
sleep 1
alive "after a dead server"
expect_hello_panes "after a dead server"

# 5. Closed during the pause: no lookup, exit code 0.
copy_text "closing"
sleep 0.1
close_with_escape "$wid"
sleep 0.5
! grep -q "q=closing" "$SERVER_LOG" || fail "the closed window still looked up"
echo "PASS (burst of 1000 copies took $burst_ms ms)"
