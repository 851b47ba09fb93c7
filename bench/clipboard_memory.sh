#!/usr/bin/env bash
# What the clipboard layer keeps of a huge copy: under Xvfb, the desktop's clipboard watched
# by bench/clipboard_memory_probe (which keeps only the newest text, as the program does);
# its resident memory at the start, at the peak of a 15 MB copy made with xclip, once that
# copy is taken, and once the next small copy has superseded it.
#   bench/clipboard_memory.sh [BUILD_DIR]
set -uo pipefail
build=${1:-build/bench}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb
out=$(mktemp)
"$build/bench/clipboard_memory_probe" >"$out" 2>&1 &
APP_PID=$!
for ((i = 0; i < 100; i++)); do grep -q watching "$out" && break; sleep 0.1; done
grep -q watching "$out" || fail "the probe did not start: $(cat "$out")"
sleep 1
rss() { awk "/^$1/ {print int(\$2 / 1024)}" "/proc/$APP_PID/status"; }
start=$(rss VmRSS)
head -c $((15 << 20)) /dev/zero | tr '\0' 'w' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
CLIP_PID=$!
for ((i = 0; i < 300; i++)); do grep -q "heard $((15 << 20)) " "$out" && break; sleep 0.1; done
grep -q "heard $((15 << 20)) " "$out" || fail "the 15 MB copy was not heard: $(cat "$out")"
sleep 1
taken=$(rss VmRSS)
peak=$(rss VmHWM)
copy_text "hello"
for ((i = 0; i < 100; i++)); do grep -q "heard 5 " "$out" && break; sleep 0.1; done
sleep 1
echo "clipboard layer RSS: $start MB at the start, $peak MB peak, $taken MB holding a 15 MB copy, $(rss VmRSS) MB after the next copy"
