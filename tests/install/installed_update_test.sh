#!/usr/bin/env bash
# The loopback build installed into a temporary prefix, as a user's install lays it out: its
# window carries the desktop identity, and "update" with a newer version opens the update
# area with the web view helper started from the prefix's libexec/tellavox/ (none is beside
# the installed program). Every wait is bounded.
#   installed_update_test.sh BUILD_DIR E2E_SERVER
set -u
build=$1 server=$2
source "$(dirname "$0")/../e2e/xvfb.sh"

prefix=$(mktemp -d)
cleanup() {
  stop_all
  rm -rf "$prefix"
}
trap cleanup EXIT
{ cmake --install "$build" --prefix "$prefix" &&
  cmake --install "$build" --prefix "$prefix" --component e2e; } >/dev/null ||
  fail "cmake --install failed"
program=$prefix/bin/tellavox_loopback
[[ -x "$program" ]] || fail "the loopback build was not installed"
[[ -e "$prefix/bin/tellavox_webview" ]] && fail "a web view helper is beside the program"
helper=$prefix/libexec/tellavox/tellavox_webview
[[ -x "$helper" ]] || fail "no helper in libexec/tellavox"

start_xvfb
trap cleanup EXIT

web=$(mktemp -d -p "$prefix")
mkdir -p "$web/pan" "$web/share/f"
printf '<html><body>home</body></html>' >"$web/index.html"
printf '<p>公告</p>【number】v9.9【/number】【paper】notes【/paper】【website】http://127.0.0.1:%s/pan/abc【/website】' \
  "$E2E_PORT" | iconv -f UTF-8 -t CP936 >"$web/update-info"
printf '<html><title>下载</title><iframe src="f/9.html" frameborder="0"></iframe></html>' >"$web/pan/abc"
printf '<html><body><h1>share</h1></body></html>' >"$web/share/f/9.html"
start_server "$server" "$web"
export QTWEBENGINE_DISABLE_SANDBOX=1

start_program "$program"

# The desktop identity: the window class the desktop entry names, and an icon.
class=$(xprop -id "$wid" WM_CLASS)
[[ "$class" == *'"tellavox"' ]] || fail "window class: $class"
xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (48 x 48)' || fail "the window has no 48 px icon"

# about > update (the first item of the menu 20 px from the window's left).
eval "$(xdotool getwindowgeometry --shell "$wid")"
H0=$HEIGHT
choose 20 1

wait_for_request /share/f/9.html 30 >/dev/null || { cat "$SERVER_LOG" >&2; fail "the view did not load the share page"; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
((HEIGHT - H0 == 355 - 117)) || fail "the update area did not open: height $HEIGHT, was $H0"
started=
for pid in $(pgrep -P "$APP_PID"); do
  [[ "$(readlink "/proc/$pid/exe")" == "$helper" ]] && started=$pid
done
[[ -n "$started" ]] || fail "no helper from $helper runs under the program"

close_with_escape "$wid"
echo "PASS"
