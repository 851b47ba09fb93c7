# Sourced after xvfb.sh by the tests that need a real window manager: starts one on the test's
# display (openbox unless TELLAVOX_TEST_WM names another: xfwm4, fluxbox, icewm, mutter, kwin)
# and reads window geometry the way it stands on the screen. Every wait here is bounded.

TEST_WM=${TELLAVOX_TEST_WM:-openbox}

# Starts the window manager and waits up to 20 s until it has announced itself on the root.
start_wm() {
  case "$TEST_WM" in
    openbox) openbox --sm-disable >/dev/null 2>&1 & ;;
    # xfwm4 keeps its settings in xfconf, which it reaches over a session bus.
    xfwm4) dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & ;;
    fluxbox) fluxbox >/dev/null 2>&1 & ;;
    icewm) icewm >/dev/null 2>&1 & ;;
    # GNOME's and KDE's window managers as X11 window managers, on the test's session bus.
    mutter) mutter --x11 --replace --sm-disable >/dev/null 2>&1 & ;;
    kwin) QT_QPA_PLATFORM=xcb kwin_x11 --replace >/dev/null 2>&1 & ;;
    *) fail "unknown window manager $TEST_WM" ;;
  esac
  WM_PID=$!
  trap 'kill "$WM_PID" 2>/dev/null; stop_all' EXIT
  for ((i = 0; i < 200; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    sleep 0.1
  done
  fail "$TEST_WM did not start"
}

# Waits up to 10 s until the window manager has framed window $1.
wait_for_frame() {
  for ((i = 0; i < 100; i++)); do
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && return 0
    sleep 0.1
  done
  return 1
}

# The window's states (_NET_WM_STATE), one name a line, without the prefix.
wm_states() { xprop -id "$1" _NET_WM_STATE | sed 's/.*= //; s/_NET_WM_STATE_//g' | tr -d ' ' | tr , '\n'; }

# The actions the window manager allows (_NET_WM_ALLOWED_ACTIONS), the same way.
wm_actions() {
  xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed 's/.*= //; s/_NET_WM_ACTION_//g' | tr -d ' ' | tr , '\n'
}

# Waits up to $3 seconds (default 5) until test $2 (a command) succeeds; $1 says what failed.
wait_until() {
  local what=$1 check=$2 seconds=${3:-5}
  for ((i = 0; i < seconds * E2E_SLOW * 10; i++)); do
    eval "$check" && return 0
    sleep 0.1
  done
  fail "$what"
}
