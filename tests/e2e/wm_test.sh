#!/usr/bin/env bash
# The window under a real window manager (openbox; TELLAVOX_TEST_WM=xfwm4, fluxbox or icewm
# for another): what it may do with the window, the frame centred and above others, the edge
# that does not drag, maximize and restore asked for the way the title bar's button asks,
# with and without the update area, and Esc from a pane and from the web page.
set -u
program=$1 server=$2
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wm.sh"
source "$(dirname "$0")/update_area.sh"
start_xvfb
start_wm
start_update_site "$server"
SW=1280 SH=800  # xvfb.sh's screen
maximize() { wmctrl -i -r "$wid" -b "$1,maximized_vert,maximized_horz"; }
is_maximized() { wm_states "$wid" | grep -qx MAXIMIZED_VERT && wm_states "$wid" | grep -qx MAXIMIZED_HORZ; }

launch
read_geometry "$wid"
# The client area at the start, which later sizes are compared with: 395 wide (401 outer),
# and the panes' 64 high under a menu bar as high as the installed fonts make it.
W0=$CW H0=$CH
((CW == 395 && CH > 64)) || fail "the window starts at ${CW}x${CH}"

# What the window manager is told: move, minimize, maximize, close; no resize handle. What
# it allows: openbox offers maximize only to a window it may resize; there the size moves in
# steps no drag reaches (checked below by dragging). $1: when.
check_hints() {
  local flags funcs decor actions a
  read -r flags funcs decor _ < <(xprop -id "$wid" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ,)
  (((flags & 1) && (funcs & 0x3c) == 0x3c)) ||
    fail "$1: Motif functions $funcs lack move, minimize, maximize or close"
  (((flags & 2) && !(decor & 4))) || fail "$1: Motif decorations $decor (flags $flags) offer a resize handle"
  actions=$(wm_actions "$wid")
  for a in MOVE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT CLOSE; do
    grep -qx "$a" <<<"$actions" || fail "$1: $TEST_WM does not allow $a: $(echo $actions)"
  done
  if [[ $TEST_WM == openbox ]]; then
    grep -qx RESIZE <<<"$actions" || fail "$1: openbox offers maximize without resize now: $(echo $actions)"
  else
    ! grep -qx RESIZE <<<"$actions" || fail "$1: $TEST_WM allows RESIZE"
  fi
}
check_hints "at the start"

# Above others, and the frame centred as the designed outer size is.
wm_states "$wid" | grep -qx ABOVE || fail "not above others: $(wm_states "$wid" | xargs)"
((CX - L == (SW - 401) / 2 && CY - T == (SH - 117) / 2)) ||
  fail "the frame stands at $((CX - L)),$((CY - T)), not centred"

# Dragging the frame's bottom-right corner and its right edge leaves the size alone (a window
# manager may take the drag of a border that does not resize for a move).
drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1
  sleep 0.2
  xdotool mousemove --sync $(($1 + 60)) $(($2 + 40))
  sleep 0.2
  xdotool mousemove --sync $(($1 + 150)) $(($2 + 90))
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
}
drag $((CX + CW + R - 1)) $((CY + CH + B - 1))
read_geometry "$wid"
drag $((CX + CW + R - 1)) $((CY + CH / 2))
read_geometry "$wid"
((CW == W0 && CH == H0)) || fail "dragging the edge resized the window to ${CW}x${CH}"
X0=$CX Y0=$CY

# Maximized through the window manager: the frame fills the work area, so the update area's
# controls show even before any update check.
read -r WX WY WW WH _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ,)
maximize add
wait_until "maximizing through $TEST_WM did not take" is_maximized
# The frame covers the work area (its borders may lie beyond), the client lies inside it.
fills_work_area() {
  read_geometry "$wid"
  ((CX - L <= WX && CY - T <= WY && CX + CW + R >= WX + WW && CY + CH + B >= WY + WH &&
    CX >= WX && CY >= WY && CX + CW <= WX + WW && CY + CH <= WY + WH))
}
for ((i = 0; i < 20 * E2E_SLOW; i++)); do fills_work_area && break; sleep 0.1; done
fills_work_area ||
  fail "maximized frame $((CX - L)),$((CY - T)) $((CW + L + R))x$((CH + T + B)), work area $WX,$WY ${WW}x$WH"
((CH >= H0 - 64 + 302)) || fail "maximized, the client area is only $CH high"
maximize remove
wait_until "restoring through $TEST_WM did not take" '! is_maximized'
restored() { read_geometry "$wid"; ((CW == W0 && CH == $1 && CX == X0 && CY == Y0)); }
for ((i = 0; i < 20 * E2E_SLOW; i++)); do restored "$H0" && break; sleep 0.1; done
restored "$H0" ||
  fail "restored to ${CW}x${CH} at $CX,$CY, not ${W0}x${H0} at $X0,$Y0"

# The introduction takes the window from above others and back, for which Qt writes its own
# hints again; they are put right.
choose 20 2  # about > introduction
box=$(wait_for_window introduction 10) || fail "no introduction box appeared"
xdotool windowfocus --sync "$box" key Return
wait_until "the window is not above others again after the introduction" 'wm_states "$wid" | grep -qx ABOVE'
sleep 0.5
check_hints "after the introduction"

# The update area opened while maximized: restoring gives the area's size.
HU=$((H0 + 355 - 117))
maximize add
wait_until "maximizing again did not take" is_maximized
sleep 0.5
open_update_area 1
maximize remove
wait_until "restoring with the update area did not take" '! is_maximized'
for ((i = 0; i < 20 * E2E_SLOW; i++)); do read_geometry "$wid"; ((CW == W0 && CH == HU)) && break; sleep 0.1; done
((CW == W0 && CH == HU)) || fail "restored with the update area: ${CW}x${CH}, not ${W0}x$HU"
maximize add
wait_until "maximizing with the update area did not take" is_maximized
maximize remove
wait_until "restoring once more did not take" '! is_maximized'
for ((i = 0; i < 20 * E2E_SLOW; i++)); do read_geometry "$wid"; ((CW == W0 && CH == HU)) && break; sleep 0.1; done
((CW == W0 && CH == HU)) || fail "restored once more: ${CW}x${CH}, not ${W0}x$HU"

# Esc from the web page, and from a pane after a click into the page.
check_escape_from_page
launch
open_update_area 2
check_keys_come_back
echo "PASS ($TEST_WM)"
