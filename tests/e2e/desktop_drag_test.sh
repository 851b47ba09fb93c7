#!/usr/bin/env bash
# The window keeps its size against a drag of its bottom-right corner, made with the pointer
# the way a user makes it, on desktops whose window managers let that edge be dragged:
#   mutter_x11, kwin_x11   GNOME's and KDE's window managers on Xvfb: told by size hints, they
#                          withdraw resizing; a drag of the title bar, which moves the window,
#                          shows that the pointer reaches them.
#   weston                 weston's X11 windows (XWayland) in weston's X11 backend on Xvfb,
#                          which honours no size hints: the window returns to its size once the
#                          drag ends (it says so on stderr, which shows the drag took).
#   mutter_wayland, kwin_wayland
#                          the same window managers as headless Wayland compositors, with
#                          XWayland: no pointer reaches them there, so only the hints are seen.
# On each, a resize asked for the way a script asks (wmctrl) leaves the size too.
#   desktop_drag_test.sh PROGRAM SERVER FIXTURES DESKTOP
set -u
program=$1 server=$2 fixtures=$3 desktop=$4
source "$(dirname "$0")/wayland.sh"
source "$(dirname "$0")/wm.sh"
POINTER_DISPLAY=  # where the pointer is moved, when not on the program's display
relative_pointer=0

# Ends process $1 and everything it started, children first: the private bus and XWayland
# that a compositor under dbus-run-session starts outlive it otherwise.
kill_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null
  return 0
}
stop_compositor() {
  [[ -n "${COMPOSITOR_PID:-}" ]] && kill_tree "$COMPOSITOR_PID"
  stop_wayland
}

case $desktop in
  mutter_x11 | kwin_x11)
    TEST_WM=${desktop%_x11}
    require_commands "$([[ $TEST_WM == kwin ]] && echo kwin_x11 || echo mutter)" Xvfb xdotool
    start_xvfb
    start_wm
    ;;
  weston)
    require_commands weston setpriv Xvfb Xwayland xdotool
    start_weston_on_xvfb xwayland
    # weston's X11 backend takes the pointer's movements as relative ones.
    POINTER_DISPLAY=$DISPLAY relative_pointer=1
    export DISPLAY=$WESTON_X11
    ;;
  mutter_wayland)
    require_commands mutter setpriv Xwayland dbus-run-session
    make_runtime_dir
    spawn_as_user dbus-run-session -- mutter --headless --wayland --virtual-monitor 1280x800 \
      --wayland-display=wayland-1 >"$WL_RUNTIME/compositor.log" 2>&1
    COMPOSITOR_PID=$!
    trap stop_compositor EXIT
    for ((i = 0; i < 150; i++)); do
      x=$(grep -o "Using public X11 display :[0-9]*" "$WL_RUNTIME/compositor.log" | grep -o ":[0-9]*$")
      [[ -n "$x" ]] && break
      sleep 0.1
    done
    [[ -n "$x" ]] || { cat "$WL_RUNTIME/compositor.log" >&2; fail "mutter started no XWayland"; }
    export DISPLAY=$x XAUTHORITY=$(ls "$WL_RUNTIME"/.mutter-Xwaylandauth.* | head -n 1)
    start_session_bus
    ;;
  kwin_wayland)
    require_commands kwin_wayland setpriv Xwayland dbus-run-session xhost
    make_runtime_dir
    # The installed binary carries a file capability that an unprivileged start may not
    # take up; a copy carries none.
    cp "$(command -v kwin_wayland)" "$WL_RUNTIME/kwin_wayland"
    # The one client it starts (detached, so not among its children) lets root's X11
    # clients in, says where XWayland is and ends.
    spawn_as_user dbus-run-session -- "$WL_RUNTIME/kwin_wayland" --virtual --xwayland \
      --width 1280 --height 800 --socket wayland-1 \
      "sh -c 'for i in \$(seq 100); do xhost +si:localuser:root >/dev/null 2>&1 && break; sleep 0.1; done; echo \$DISPLAY >$WL_RUNTIME/x11.tmp; mv $WL_RUNTIME/x11.tmp $WL_RUNTIME/x11'" \
      >"$WL_RUNTIME/compositor.log" 2>&1
    COMPOSITOR_PID=$!
    trap stop_compositor EXIT
    for ((i = 0; i < 200; i++)); do [[ -s "$WL_RUNTIME/x11" ]] && break; sleep 0.1; done
    [[ -s "$WL_RUNTIME/x11" ]] || { cat "$WL_RUNTIME/compositor.log" >&2; fail "KWin started no XWayland"; }
    export DISPLAY=$(cat "$WL_RUNTIME/x11")
    start_session_bus
    ;;
  *) fail "unknown desktop $desktop" ;;
esac
[[ -n "${WL_RUNTIME:-}" ]] || WL_RUNTIME=$(mktemp -d)

start_server "$server" "$fixtures"
log=$(mktemp)
start_program env -u WAYLAND_DISPLAY "$program" 2>"$log"
sleep 1  # the window manager's answer about the window's actions, and the program's to it
read_geometry "$wid"
# The client area at the start, which every later size is compared with: 395 wide (401 outer),
# and the panes' 64 high under a menu bar as high as the installed fonts make it.
W0=$CW H0=$CH
((W0 == 395 && H0 > 64)) || fail "on $desktop the window starts at ${CW}x${CH}"

# Where the window manager resizes on request, it is told so in the size hints.
case $desktop in
  mutter_* | kwin_*)
    hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
    grep -q "minimum size: $W0 by $H0" <<<"$hints" && grep -q "maximum size: $W0 by $H0" <<<"$hints" ||
      fail "on $desktop the size hints are: $hints"
    ! wm_actions "$wid" | grep -qx RESIZE || fail "$desktop still allows RESIZE: $(wm_actions "$wid" | xargs)"
    ;;
esac

pointer() { DISPLAY=${POINTER_DISPLAY:-$DISPLAY} xdotool "$@"; }
# Puts the pointer at screen point ($1,$2); a relative pointer is first pushed into the
# screen's top-left corner, where it stops, so that its position is known.
pointer_to() {
  if ((relative_pointer)); then
    pointer mousemove 1279 799
    sleep 0.2
    pointer mousemove 0 0
    sleep 0.2
    pointer mousemove "$1" "$2"
  else
    pointer mousemove --sync "$1" "$2"
  fi
  sleep 0.3
}
# Drags from ($1,$2) by ($3,$4), in steps and with pauses, as a hand does.
drag() {
  pointer_to "$1" "$2"
  pointer mousedown 1
  sleep 0.3
  pointer mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
  sleep 0.3
  pointer mousemove $(($1 + $3)) $(($2 + $4))
  sleep 0.3
  pointer mouseup 1
  sleep 1  # the return to the size comes after the drag has settled
}

drags=""
if [[ $desktop != *_wayland ]]; then
  # The title bar moves the window: the pointer's drags reach the window manager.
  X0=$CX Y0=$CY
  title=$((T > 0 ? T / 2 : 12))
  drag $((CX + 80)) $((CY - title)) 40 30
  read_geometry "$wid"
  ((CX >= X0 + 38 && CX <= X0 + 42 && CY >= Y0 + 28 && CY <= Y0 + 32)) ||
    fail "a drag of the title bar on $desktop moved the window from $X0,$Y0 to $CX,$CY"
  # Just outside the bottom-right corner, where the resize handles lie (mutter's and
  # weston's outside the visible frame, KWin's on its edge).
  drag $((CX + CW + R + 3)) $((CY + CH + B + 3)) 100 12
  read_geometry "$wid"
  ((CW == W0 && CH == H0)) || fail "a corner drag on $desktop left the window ${CW}x${CH}"
  if [[ $desktop == weston ]]; then
    grep -q "the window was resized to" "$log" || fail "the corner drag did not reach weston's frame"
  fi
  drags="corner drag: ${CW}x${CH}; "
fi

# A resize asked for from outside.
wmctrl -i -r "$wid" -e 0,-1,-1,500,220
sleep 1.5
read_geometry "$wid"
((CW == W0 && CH == H0)) || fail "a resize request on $desktop left the window ${CW}x${CH}"
echo "PASS ($desktop: ${drags}resize request: ${CW}x${CH}; allowed: $(wm_actions "$wid" | xargs))"
