#!/usr/bin/env bash
# The menu commands of the loopback build: "update" with the latest version, with a page that
# cannot be had, and with a newer version (the update area opens and the web view helper
# loads the share page; a killed helper is started again by the next check); the forum page
# through the default browser; the restart.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb

# The server's pages, rewritten between checks (it reads a file per request).
web=$(mktemp -d)
mkdir -p "$web/pan" "$web/share/f"
cp "$fixtures/index.html" "$web/"
announce() {  # $1: version; the page is code page 936, as published
  printf '<p>公告</p>【number】%s【/number】【paper】1. 更快【/paper】【website】http://127.0.0.1:%s/pan/abc【/website】' \
    "$1" "$E2E_PORT" | iconv -f UTF-8 -t CP936 >"$web/update-info"
}
printf '<html><title>下载</title><iframe src="f/9.html" frameborder="0"></iframe></html>' >"$web/pan/abc"
printf '<html><body><h1>share</h1><script>alert(1); confirm(2); prompt(3);</script></body></html>' \
  >"$web/share/f/9.html"
start_server "$server" "$web"

# A stand-in default browser that records what it was asked to open.
bin=$(mktemp -d)
opened=$bin/opened
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' "$opened" >"$bin/xdg-open"
chmod +x "$bin/xdg-open"
export PATH="$bin:$PATH"
export QTWEBENGINE_DISABLE_SANDBOX=1

start_program "$program"
height() { eval "$(xdotool getwindowgeometry --shell "$wid")"; echo "$HEIGHT"; }
H0=$(height)
requests() { awk -v p="$1" '$3 == p' "$SERVER_LOG" | wc -l; }
helper_pid() { pgrep -f -x "$(dirname "$program")/tellavox_webview" | head -n 1; }
# Waits up to 10 s for the count of requests for $1 to reach $2.
wait_count() {
  for ((i = 0; i < 200; i++)); do
    (($(requests "$1") >= $2)) && return 0
    sleep 0.05
  done
  return 1
}
ABOUT=20 TROUBLE=105

# The latest version: nothing opens.
announce v1.0
choose $ABOUT 1
wait_count /update-info 1 || fail "the update page was not fetched"
sleep 0.5
(($(height) == H0)) || fail "latest version: height $(height), was $H0"
(($(requests /pan/abc) == 0)) || fail "latest version: the download page was fetched"
[[ -z "$(helper_pid)" ]] || fail "latest version: a web view helper runs"

# No update page: a failure, and the area stays closed.
rm "$web/update-info"
choose $ABOUT 1
wait_count /update-info 2 || fail "the update page was not asked for again"
sleep 0.5
(($(height) == H0)) || fail "failed check: height $(height), was $H0"
[[ -z "$(helper_pid)" ]] || fail "failed check: a web view helper runs"
grep -q webengine "/proc/$APP_PID/maps" && fail "the web engine is in the main process"

# A newer version: the area opens, the helper loads the share page.
announce v1.1
choose $ABOUT 1
wait_count /share/f/9.html 1 || fail "the share page was not requested by the view"
(($(requests /pan/abc) == 1)) || fail "the download page was fetched $(requests /pan/abc) times"
(($(height) - H0 == 355 - 117)) || fail "update: height $(height), was $H0"
[[ -n "$(helper_pid)" ]] || fail "no web view helper runs"
grep -q webengine "/proc/$APP_PID/maps" && fail "the web engine is in the main process"
xdotool search --onlyvisible --name '^(introduction|JavaScript.*)$' >/dev/null 2>&1 &&
  fail "the page's script opened a dialog"

# The helper dies; the window carries on and the next check starts a new one.
kill -9 "$(helper_pid)"
sleep 0.5
kill -0 "$APP_PID" 2>/dev/null || fail "the window died with its helper"
choose $ABOUT 1
wait_count /share/f/9.html 2 || fail "the share page was not loaded again after the helper died"
(($(requests /pan/abc) == 2)) || fail "the download page was not fetched again"
(($(height) - H0 == 355 - 117)) || fail "second update: height $(height)"
[[ -n "$(helper_pid)" ]] || fail "no new web view helper"

# The forum page goes to the default browser; the window stays as it was.
h=$(height)
choose $TROUBLE 1
for ((i = 0; i < 100; i++)); do
  [[ -s "$opened" ]] && break
  sleep 0.05
done
[[ "$(cat "$opened" 2>/dev/null)" == "http://127.0.0.1:$E2E_PORT/forum" ]] ||
  fail "the browser was asked to open '$(cat "$opened" 2>/dev/null)'"
(($(height) == h)) || fail "the forum page changed the window"
kill -0 "$APP_PID" 2>/dev/null || fail "the forum page ended the program"

# The restart: the old instance is gone within about a second, a new one shows its window.
restart_from_menu $TROUBLE 3 || fail "no new instance showed its window"
echo "PASS"
