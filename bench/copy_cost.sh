#!/usr/bin/env bash
# What one copy costs the running program, under Xvfb with the loopback build and its
# fixture server: CPU time (user + system, from /proc) per copy handled, CPU time over 30 s
# of idling with the window open, and the time from the clipboard being set to the
# dictionary request arriving at the server. With SELECTION=1, selection mode is on (chosen in
# a settings file of the run's own) and the measured changes are selections (the primary
# selection set with xclip) instead of copies; their time to the request includes the pause.
#   [SELECTION=1] bench/copy_cost.sh [BUILD_DIR] [COPIES]
set -euo pipefail
build=${1:-build/bench}
copies=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
export QT_QPA_PLATFORM=xcb
source "$here/copies.sh"
# The user's own settings never reach the run.
export XDG_CONFIG_HOME=$(mktemp -d)
copier=copy_text
if [[ "${SELECTION:-0}" == 1 ]]; then
  mkdir -p "$XDG_CONFIG_HOME/tellavox"
  printf '[General]\nselectionLookup=true\n' >"$XDG_CONFIG_HOME/tellavox/tellavox.conf"
  select_text() {
    [[ -n "${CLIP_PID:-}" ]] && kill "$CLIP_PID" 2>/dev/null
    printf '%s' "$1" | xclip -selection primary -quiet >/dev/null 2>&1 &
    CLIP_PID=$!
  }
  copier=select_text
fi

"$build/tests/e2e/tellavox_loopback" &
APP_PID=$!
wait_for_window TELLAVOX 15 >/dev/null || fail "no window"
sleep 2

measure_copies "$copier" "$copies"
