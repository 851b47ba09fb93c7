#!/usr/bin/env bash
# A Wayland session on sway (headless, XWayland on): the program, started as a session
# starts it, runs its window through XWayland and hears every copy a native Wayland program
# makes while another native window has the focus, through data-control: each word looked
# up once, and no empty word.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/wayland.sh"
require_commands sway Xwayland xhost wl-copy weston-flower swaymsg setpriv xdotool
start_sway
start_server "$server" "$fixtures"

wl_copy "before start"
sleep 0.3
env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$program" >"$WL_RUNTIME/app.log" 2>&1 &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 20) || fail "no X11 window on XWayland's display"
# sway may learn the window's title a moment after XWayland has mapped it.
is_xwayland_window() { swaymsg -q '[shell="xwayland" title="^TELLAVOX$"] nop' 2>/dev/null; }
for ((i = 0; i < 50 * E2E_SLOW; i++)); do is_xwayland_window && break; sleep 0.1; done
is_xwayland_window || fail "the window is not an XWayland window"
# Floating at its own size: tiled, it would be stretched over the output and show the
# hidden update area. sway cannot keep it above others, and the window says so once.
placed=$(swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node, floating):
    yield node, floating
    for child in node.get("nodes", []):
        yield from walk(child, floating)
    for child in node.get("floating_nodes", []):
        yield from walk(child, True)
for node, floating in walk(json.load(sys.stdin), False):
    if node.get("name") == "TELLAVOX" and node.get("shell") == "xwayland":
        g = node["geometry"]
        print(node["type"], floating, "%dx%d" % (g["width"], g["height"]))')
# The size it asks for (its fixed size in the size hints): 395 wide, and the panes' 64 high
# under a menu bar as high as the installed fonts make it.
asked=$(xprop -id "$wid" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')
read -r AW AH <<<"$asked"
((${AW:-0} == 395 && ${AH:-0} > 64)) || fail "the window asks for: ${asked:-no size}"
[[ "$placed" == "floating_con True ${AW}x${AH}" ]] || fail "placed as: ${placed:-not found}"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"

spawn_as_user weston-flower >/dev/null 2>&1
NATIVE_PID=$!
flower_focused() { swaymsg -q '[app_id="weston.flower$" con_id=__focused__] nop' 2>/dev/null; }
for ((i = 0; i < 50; i++)); do flower_focused && break; sleep 0.1; done
flower_focused || fail "the native window did not get the focus"

for word in alpha bravo charlie; do
  wl_copy "$word"
  wait_for_request "/search?q=$word&" 5 >/dev/null || fail "$word was not looked up: $(cat "$SERVER_LOG")"
  sleep 0.8
done
flower_focused || fail "the native window lost the focus during the copies"
sleep 1

for word in alpha bravo charlie; do
  n=$(awk -v p="/search?q=$word&" 'index($3, p) == 1' "$SERVER_LOG" | wc -l)
  [[ $n -eq 1 ]] || fail "$word looked up $n times"
done
! grep -q "/search?q=&" "$SERVER_LOG" || fail "an empty word was looked up"
! grep -q "/search?q=before" "$SERVER_LOG" || fail "text from before the start was looked up"
n=$(grep -c "cannot keep the window above others" "$WL_RUNTIME/app.log")
[[ $n -eq 1 ]] || fail "the stacking notice was said $n times: $(cat "$WL_RUNTIME/app.log")"
n=$(grep -c "/search?" "$SERVER_LOG")
[[ $n -eq 3 ]] || fail "$n lookups instead of 3: $(cat "$SERVER_LOG")"
echo "PASS"
