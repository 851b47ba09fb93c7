#!/usr/bin/env bash
# Which copies a program hears on Wayland compositors while another native window has the
# focus, per compositor (sway headless, weston on Xvfb) and per clipboard path: Qt's through
# XWayland (xcb), Qt's native Wayland one, and data-control on an own connection. Three words
# are copied with wl-copy while weston-flower has the focus; then the flower closes and what
# arrives afterwards (when the focus may come back) is counted as late. Empty reports are
# counted too.
#   bench/wayland_heard.sh [BUILD_DIR]     (BUILD_DIR: a build with TELLAVOX_BENCH on)
set -u
build=${1:-build/bench}
here=$(cd "$(dirname "$0")" && pwd)
toolkit_probe=$build/bench/toolkit_clipboard_probe
control_probe=$build/tests/e2e/wayland_clipboard_probe

run_case() {  # compositor mode
  local compositor=$1 mode=$2
  (
    source "$here/../tests/e2e/wayland.sh"
    if [[ $compositor == sway ]]; then
      start_sway
    else
      start_weston_on_xvfb xwayland
      DISPLAY=$WESTON_X11
    fi
    out=$WL_RUNTIME/probe.out
    mkfifo "$WL_RUNTIME/in"
    exec 5<>"$WL_RUNTIME/in"
    case $mode in
      xwayland) QT_QPA_PLATFORM=xcb "$toolkit_probe" >"$out" 2>/dev/null & ;;
      native) QT_QPA_PLATFORM=wayland "$toolkit_probe" >"$out" 2>/dev/null & ;;
      data-control) "$control_probe" <&5 >"$out" 2>/dev/null & ;;
    esac
    PROBE_PID=$!
    sleep 2
    if grep -q "no data-control" "$out"; then
      printf '%-7s %-13s not offered\n' "$compositor" "$mode"
      exit 0
    fi
    spawn_as_user weston-flower >/dev/null 2>&1
    NATIVE_PID=$!
    sleep 1.5
    for word in alpha bravo charlie; do
      wl_copy "$word"
      sleep 1.5
    done
    sleep 1
    unfocused=$(grep -oE "(heard|change own=0) (alpha|bravo|charlie)$" "$out" | awk '{print $NF}' | tr '\n' ' ')
    empty_unfocused=$(grep -cE "^(heard|change own=0) ?$" "$out")
    kill "$NATIVE_PID"
    NATIVE_PID=
    sleep 3
    all=$(grep -oE "(heard|change own=0) (alpha|bravo|charlie)$" "$out" | awk '{print $NF}' | tr '\n' ' ')
    empty_all=$(grep -cE "^(heard|change own=0) ?$" "$out")
    printf '%-7s %-13s unfocused: %-22s after the focus came back: %-22s empty: %d (%d unfocused)\n' \
      "$compositor" "$mode" "${unfocused:-none}" "${all:-none}" "$empty_all" "$empty_unfocused"
  )
}

for compositor in sway weston; do
  for mode in xwayland native data-control; do
    run_case "$compositor" "$mode"
  done
done
