#!/usr/bin/env bash
# What a huge copy costs the running program in memory: under Xvfb, the loopback build and its
# fixture server; the resident memory at the start, its peak while a 15 MB copy made with
# xclip is shown and looked up, once that lookup is over, and once the next small copy has
# superseded it.
#   [PROGRAM=other loopback build] bench/copy_memory.sh [BUILD_DIR] [MEGABYTES]
set -uo pipefail
build=${1:-build/bench}
megabytes=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
# The fixture server listens where the loopback build looks: the build's own port, unless
# E2E_PORT names another.
if [[ -z "${E2E_PORT:-}" ]]; then
  E2E_PORT=$(sed -n 's/^TELLAVOX_E2E_PORT:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)
fi
export E2E_PORT=${E2E_PORT:-18931}
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
export QT_QPA_PLATFORM=xcb

# The no-answer line names the word: a huge one is kept out of the terminal.
"${PROGRAM:-$build/tests/e2e/tellavox_loopback}" 2>/dev/null &
APP_PID=$!
wait_for_window TELLAVOX 15 >/dev/null || fail "no window"
sleep 2
rss() { awk "/^$1/ {print int(\$2 / 1024)}" "/proc/$APP_PID/status"; }
start=$(rss VmRSS)

seen=$(wc -l <"$SERVER_LOG")
head -c $((megabytes << 20)) /dev/zero | tr '\0' 'w' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
CLIP_PID=$!
# The lookup's request reaches the server, or fails on the way: either way it is over once
# the window's CPU time stops rising.
cpu() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
sleep 3
for ((i = 0; i < 120; i++)); do
  before=$(cpu)
  sleep 1
  (($(cpu) == before)) && break
done
taken=$(rss VmRSS)
copy_text "hello"
wait_for_request "/search?q=hello&" 10 "$seen" >/dev/null || fail "the next copy was not looked up: $(kill -0 $APP_PID && echo running || echo gone) $(cut -c1-80 "$SERVER_LOG")"
sleep 2
echo "program RSS for a $megabytes MB copy: $start MB at the start, $(rss VmHWM) MB peak," \
  "$taken MB once it was handled, $(rss VmRSS) MB after the next copy"
