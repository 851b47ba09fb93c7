#!/usr/bin/env bash
# The clipboard faults met beside real programs, measured on the running program (a loopback
# build under Xvfb with its fixture server): whether owners that answer late live on (xclip and
# xsel frozen 3 s right after taking the clipboard, an owner answering after 2.5 s, an
# incremental transfer trickling for 3 s), how long another program's paste of a 20 MB copy
# takes while the program watches, whether a password Parcellite puts back unmarked is looked
# up, and the program's resident memory after a 15 MB copy and after the next small one.
#   bench/clipboard_field.sh [PROGRAM] [BUILD_DIR]
# PROGRAM defaults to BUILD_DIR's loopback build; BUILD_DIR (default build/default) gives the
# fixture server, the test owner and the freezing preload.
set -uo pipefail
build=${2:-build/default}
program=${1:-$build/tests/e2e/tellavox_loopback}
here=$(cd "$(dirname "$0")" && pwd)
owner=$build/tests/platform/x11_test_owner
freeze=$build/tests/platform/libfreeze_on_own.so
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
export QT_QPA_PLATFORM=xcb
start_program "$program"
trap 'kill "${MANAGER_PID:-}" "${HELD_PID:-}" 2>/dev/null; stop_all' EXIT

# Whether process $1 still runs.
alive() { kill -0 "$1" 2>/dev/null && echo alive || echo dead; }

# Real owners frozen 3 s right after they took the clipboard.
frozen() {
  local what=$1
  shift
  printf 'frozen' | LD_PRELOAD=$freeze "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 3
  kill -CONT "$pid"
  sleep 1
  echo "$what frozen 3 s: $(alive "$pid")"
  kill "$pid" 2>/dev/null
}
frozen xclip xclip -selection clipboard -quiet
frozen xsel xsel --clipboard --input --nodetach

# The test owner: answering after 2.5 s, and trickling an incremental transfer for 3 s.
out=$(mktemp)
"$owner" offer 30 2500 UTF8_STRING UTF8_STRING late >"$out" 2>&1 &
pid=$!
for ((i = 0; i < 60; i++)); do grep -q answered "$out" && break; sleep 0.1; done
sleep 0.3
echo "owner answering after 2.5 s: $(grep -c '^error' "$out") X errors ($(grep -c answered "$out") answers)"
kill "$pid" 2>/dev/null
"$owner" incr 60000 4096 200 30 >"$out" 2>&1 &
pid=$!
for ((i = 0; i < 60; i++)); do grep -q done "$out" && break; sleep 0.1; done
sleep 0.3
echo "incremental transfer trickling 3 s: $(grep -q done "$out" && echo finished || echo "never finished"), $(grep -c '^error' "$out") X errors"
kill "$pid" 2>/dev/null

# 20 MB held by xclip; another program pastes it while the program watches.
head -c $((20 << 20)) /dev/zero | tr '\0' 'x' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
HELD_PID=$!
sleep 1
start=$(date +%s%3N)
bytes=$(timeout 30 xclip -o -selection clipboard 2>/dev/null | wc -c)
echo "20 MB paste while watching: $bytes bytes in $(($(date +%s%3N) - start)) ms (xclip $(alive "$HELD_PID"))"
kill "$HELD_PID" 2>/dev/null

# A password its manager marked, put back unmarked by Parcellite when the manager quits.
config=$(mktemp -d)
HOME=$config XDG_CONFIG_HOME=$config/.config parcellite >/dev/null 2>&1 &
MANAGER_PID=$!
sleep 1
"$owner" offer 30 0 UTF8_STRING UTF8_STRING 'Tr0ub4dor&3' \
  x-kde-passwordManagerHint x-kde-passwordManagerHint secret >"$out" 2>&1 &
pid=$!
sleep 1.5
kill "$pid"
sleep 2
echo "secret put back by Parcellite: clipboard holds $(timeout 2 xclip -o -selection clipboard 2>/dev/null);" \
  "requests for it at the server: $(grep -c 'Tr0ub4dor' "$SERVER_LOG")"
kill "$MANAGER_PID"
wait "$MANAGER_PID" 2>/dev/null

# Resident memory: before, at the peak of a 15 MB copy, settled after it, after the next one.
rss() { awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$APP_PID/status"; }
hwm() { awk '/^VmHWM/ {print int($2 / 1024)}' "/proc/$APP_PID/status"; }
sleep 1
before=$(rss)
head -c $((15 << 20)) /dev/zero | tr '\0' 'w' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
HELD_PID=$!
sleep 8
after_big=$(rss)
peak=$(hwm)
copy_text "hello"
wait_for_request "/search?q=hello&" 10 >/dev/null || echo "(hello was not looked up)"
sleep 3
after_next=$(rss)
echo "RSS: $before MB at the start, $peak MB peak, $after_big MB after a 15 MB copy, $after_next MB after the next copy"
kill "$HELD_PID" 2>/dev/null
