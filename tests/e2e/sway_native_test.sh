#!/usr/bin/env bash
# The window as a native Wayland client (the user set QT_QPA_PLATFORM=wayland) under sway
# (headless): it floats at its own size instead of being tiled over the output, and keeps
# that size when it is asked to take another, as under XWayland.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/wayland.sh"
require_commands sway Xwayland xhost swaymsg setpriv
start_sway
start_server "$server" "$fixtures"

QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland "$program" >"$WL_RUNTIME/app.log" 2>&1 &
APP_PID=$!
# The native window: its type, whether it floats, its size.
placed() {
  swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node, floating):
    yield node, floating
    for child in node.get("nodes", []):
        yield from walk(child, floating)
    for child in node.get("floating_nodes", []):
        yield from walk(child, True)
for node, floating in walk(json.load(sys.stdin), False):
    if node.get("name") == "TELLAVOX" and node.get("shell") == "xdg_shell":
        g = node["geometry"]
        print(node["type"], floating, "%dx%d" % (g["width"], g["height"]))'
}
for ((i = 0; i < 100 * E2E_SLOW; i++)); do [[ -n "$(placed)" ]] && break; sleep 0.1; done
wait_for_request "/" 20 >/dev/null || fail "no connectivity check: $(cat "$WL_RUNTIME/app.log")"
sleep 0.5
first=$(placed)
read -r type floating size <<<"$first"
[[ "$type $floating" == "floating_con True" ]] || fail "placed as: ${first:-not found}"
# 395 wide (401 outer, less the frame the program counts), whatever the fonts; the height is
# the menu bar's and the client area's, far from the output's.
width=${size%x*} height=${size#*x}
((width == 395 && height > 60 && height < 200)) || fail "placed at $size"

# Asked for another size, as a user's command or binding asks, it keeps its own.
swaymsg -q '[title="^TELLAVOX$" shell="xdg_shell"] resize set 800 600' ||
  fail "sway did not take the resize command"
sleep 1
now=$(placed)
[[ "$now" == "$first" ]] || fail "after a resize to 800x600: $now (was $first)"
kill -0 "$APP_PID" || fail "the program ended: $(cat "$WL_RUNTIME/app.log")"
echo "PASS ($first)"
