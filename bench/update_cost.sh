#!/usr/bin/env bash
# What opening the update area costs, under Xvfb with the loopback build and its fixture
# server: the time from choosing "update" to the share page being requested by the web view
# and to its first sub-resource (the page has loaded), the main process's memory before and
# after, whether the web engine ever maps into it, and the memory of the whole process tree
# with the area open.
#   bench/update_cost.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/bench}
runs=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1

web=$(mktemp -d)
mkdir -p "$web/pan" "$web/share/f"
cp "$here/../tests/e2e/fixtures/index.html" "$web/"
printf '【number】v1.1【/number】【paper】1. 更快【/paper】【website】http://127.0.0.1:%s/pan/abc【/website】' "$E2E_PORT" |
  iconv -f UTF-8 -t CP936 >"$web/update-info"
printf '<html><iframe src="f/9.html" frameborder="0"></iframe></html>' >"$web/pan/abc"
printf '<html><body><h1>share</h1><img src="pic.png"></body></html>' >"$web/share/f/9.html"
start_server "$build/tests/e2e/e2e_server" "$web"

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
descendants() { local p; for p in $(pgrep -P "$1"); do echo "$p"; descendants "$p"; done; }

for ((run = 1; run <= runs; run++)); do
  : >"$SERVER_LOG"
  "$build/tests/e2e/tellavox_loopback" &
  APP_PID=$!
  wid=$(wait_for_window TELLAVOX 15) || fail "no window"
  wait_for_request / 20 >/dev/null || fail "no connectivity check"
  sleep 1
  before=$(rss_kb "$APP_PID")
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + 20)) $((Y + 10))
  sleep 0.2
  chosen=$(date +%s%3N)
  xdotool click 1
  sleep 0.3
  xdotool key Down Return
  share=$(wait_for_request /share/f/9.html 20) || fail "the share page was never requested"
  loaded=$(wait_for_request /share/f/pic.png 20) || fail "the share page never loaded"
  sleep 2
  after=$(rss_kb "$APP_PID")
  tree=0
  for p in $APP_PID $(descendants "$APP_PID"); do
    [[ -r /proc/$p/smaps_rollup ]] || continue
    tree=$((tree + $(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup")))
  done
  engine=$(grep -c -i webengine "/proc/$APP_PID/maps" || true)
  # The menu is opened after `chosen` by the click; the key presses add about 0.3 s.
  printf 'run %d: update -> share page requested %d ms, loaded %d ms (menu navigation included); ' \
    "$run" $(( ${share%% *} - chosen )) $(( ${loaded%% *} - chosen ))
  printf 'main RSS %.1f -> %.1f MB, web engine mappings in main: %d, tree PSS %.1f MB\n' \
    "$(awk -v k="$before" 'BEGIN{print k/1024}')" "$(awk -v k="$after" 'BEGIN{print k/1024}')" \
    "$engine" "$(awk -v k="$tree" 'BEGIN{print k/1024}')"
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=
  sleep 1
done
