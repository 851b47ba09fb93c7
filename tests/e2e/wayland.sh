# Sourced by the Wayland end-to-end tests: headless compositors run as an unprivileged user
# (sway refuses root), each in a runtime directory of its own, stopped on exit. The program
# under test runs as root, as the other end-to-end tests do. Every wait here is bounded.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

WL_UID=65534  # nobody
WL_GID=65534

# Ends the test as skipped (ctest's SKIP_RETURN_CODE) when a compositor's packages are not
# there; scripts/install-deps installs them.
require_commands() {
  local missing=()
  for c in "$@"; do command -v "$c" >/dev/null || missing+=("$c"); done
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "SKIP: not installed: ${missing[*]} (scripts/install-deps installs them)"
    exit 77
  fi
}

# Runs a command as the compositor's user, in its session (setpriv and env exec it, so
# a command started with & has the command's own process id in $!).
as_user() {
  setpriv --reuid=$WL_UID --regid=$WL_GID --clear-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WL_RUNTIME" XDG_RUNTIME_DIR="$WL_RUNTIME" \
    WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" ${DISPLAY:+DISPLAY=$DISPLAY} "$@"
}
# The same, in the background; its process id is in $!.
spawn_as_user() {
  setpriv --reuid=$WL_UID --regid=$WL_GID --clear-groups \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$WL_RUNTIME" XDG_RUNTIME_DIR="$WL_RUNTIME" \
    WAYLAND_DISPLAY="${WAYLAND_DISPLAY:-}" ${DISPLAY:+DISPLAY=$DISPLAY} "$@" &
}

make_runtime_dir() {
  WL_RUNTIME=$(mktemp -d /tmp/tellavox-wl.XXXXXX)
  chown $WL_UID:$WL_GID "$WL_RUNTIME"
  chmod 700 "$WL_RUNTIME"
}

# Waits up to $1 seconds for a Wayland socket in the runtime directory; sets WAYLAND_DISPLAY.
wait_for_wayland_socket() {
  local s
  for ((i = 0; i < $1 * 10; i++)); do
    for s in "$WL_RUNTIME"/wayland-*; do
      [[ -S "$s" ]] && { WAYLAND_DISPLAY=$(basename "$s"); return 0; }
    done
    sleep 0.1
  done
  return 1
}

# sway, headless, with XWayland started at once; root's X11 clients are let in. Sets
# WAYLAND_DISPLAY, DISPLAY (XWayland's) and SWAYSOCK.
start_sway() {
  make_runtime_dir
  cat >"$WL_RUNTIME/config" <<CONFIG
xwayland force
output HEADLESS-1 resolution 1280x800
exec sh -c 'for i in \$(seq 100); do xhost +si:localuser:root >/dev/null 2>&1 && break; sleep 0.1; done; echo "\$DISPLAY" >$WL_RUNTIME/x11.tmp; mv $WL_RUNTIME/x11.tmp $WL_RUNTIME/x11'
CONFIG
  chown $WL_UID:$WL_GID "$WL_RUNTIME/config"
  unset WAYLAND_DISPLAY DISPLAY
  spawn_as_user env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$WL_RUNTIME/config" >"$WL_RUNTIME/sway.log" 2>&1
  COMPOSITOR_PID=$!
  trap stop_wayland EXIT
  wait_for_wayland_socket 15 || { cat "$WL_RUNTIME/sway.log" >&2; fail "sway did not start"; }
  for ((i = 0; i < 150; i++)); do [[ -s "$WL_RUNTIME/x11" ]] && break; sleep 0.1; done
  [[ -s "$WL_RUNTIME/x11" ]] || { cat "$WL_RUNTIME/sway.log" >&2; fail "no XWayland"; }
  DISPLAY=$(cat "$WL_RUNTIME/x11")
  SWAYSOCK=$(ls "$WL_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n 1)
  export WAYLAND_DISPLAY DISPLAY SWAYSOCK XDG_RUNTIME_DIR="$WL_RUNTIME"
  start_session_bus
}

# weston with its X11 backend in a private Xvfb: a compositor without data-control. Sets
# WAYLAND_DISPLAY; DISPLAY stays Xvfb's, unless $1 is "xwayland": then weston runs XWayland
# too, root's X11 clients are let in, and WESTON_X11 is XWayland's display.
start_weston_on_xvfb() {
  start_xvfb
  make_runtime_dir
  unset WAYLAND_DISPLAY
  local extra=()
  [[ "${1:-}" == xwayland ]] && extra=(--xwayland)
  spawn_as_user weston --backend=x11-backend.so --socket=wayland-1 --idle-time=0 \
    --width=1280 --height=800 "${extra[@]}" >"$WL_RUNTIME/weston.log" 2>&1
  COMPOSITOR_PID=$!
  trap stop_wayland EXIT
  wait_for_wayland_socket 15 || { cat "$WL_RUNTIME/weston.log" >&2; fail "weston did not start"; }
  export WAYLAND_DISPLAY XDG_RUNTIME_DIR="$WL_RUNTIME"
  if [[ "${1:-}" == xwayland ]]; then
    for ((i = 0; i < 100; i++)); do
      WESTON_X11=$(grep -o "xserver listening on display :[0-9]*" "$WL_RUNTIME/weston.log" |
        grep -o ":[0-9]*$")
      [[ -n "$WESTON_X11" ]] && break
      sleep 0.1
    done
    [[ -n "$WESTON_X11" ]] || { cat "$WL_RUNTIME/weston.log" >&2; fail "no XWayland in weston"; }
    for ((i = 0; i < 100; i++)); do
      DISPLAY=$WESTON_X11 as_user xhost +si:localuser:root >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
}

stop_wayland() {
  # Also under set -e: a process that has ended already is no failure here.
  local pid
  for pid in "${APP_PID:-}" "${PROBE_PID:-}" "${NATIVE_PID:-}" "${COPY_PIDS[@]}" \
    "${COMPOSITOR_PID:-}"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  stop_all || true  # waits for them all
  [[ -n "${WL_RUNTIME:-}" ]] && rm -rf "$WL_RUNTIME" || true
}

# Copies $1 the way a native Wayland program does (further arguments go to wl-copy). Its
# process serves the copy until another copy replaces it; it ends with the test.
COPY_PIDS=()
wl_copy() {
  spawn_as_user wl-copy --foreground "${@:2}" -- "$1" >/dev/null 2>&1
  COPY_PIDS+=($!)
}
