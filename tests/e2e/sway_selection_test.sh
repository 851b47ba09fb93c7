#!/usr/bin/env bash
# Selection mode on sway (headless, XWayland on): a native Wayland program's primary selection
# (wl-copy --primary) is heard through data-control while another native window has the focus,
# only with 划词取词 chosen; a selection of ten words is not looked up, and copies still are.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/wayland.sh"
require_commands sway Xwayland xhost wl-copy weston-flower swaymsg setpriv
start_sway
start_server "$server" "$fixtures"
export XDG_CONFIG_HOME=$(mktemp -d)
conf=$XDG_CONFIG_HOME/tellavox/tellavox.conf

searches() { grep -c "/search?" "$SERVER_LOG"; }
run_program() {
  env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$program" >>"$WL_RUNTIME/app.log" 2>&1 &
  APP_PID=$!
  wait_for_window TELLAVOX 20 >/dev/null || fail "no X11 window on XWayland's display"
  wait_for_request "/" 20 "$1" >/dev/null || fail "no connectivity check"
}
end_program() {
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
}

flower_focused() { swaymsg -q '[app_id="weston.flower$" con_id=__focused__] nop' 2>/dev/null; }
# The native window takes the focus back from the program's.
focus_flower() {
  swaymsg -q '[app_id="weston.flower$"] focus' 2>/dev/null
  for ((i = 0; i < 50; i++)); do flower_focused && return 0; sleep 0.1; done
  fail "the native window does not have the focus"
}

# Not chosen: the selection is not looked up, a copy is.
run_program 0
spawn_as_user weston-flower >/dev/null 2>&1
NATIVE_PID=$!
for ((i = 0; i < 50; i++)); do flower_focused && break; sleep 0.1; done
focus_flower
wl_copy "mike" --primary
sleep 1.5
(($(searches) == 0)) || fail "a selection was looked up without selection mode: $(cat "$SERVER_LOG")"
wl_copy "lima"
wait_for_request "/search?q=lima&" 5 >/dev/null || fail "a copy was not looked up"
end_program

# Chosen in the settings file.
mkdir -p "$(dirname "$conf")"
printf '[General]\nselectionLookup=true\n' >"$conf"
wl_copy "before start" --primary
run_program "$(wc -l <"$SERVER_LOG")"
focus_flower
wl_copy "kilo" --primary
wait_for_request "/search?q=kilo&" 5 >/dev/null || fail "kilo selected was not looked up: $(cat "$SERVER_LOG")"
n=$(searches)
wl_copy "one two three four five six seven eight nine ten" --primary
sleep 1.5
(($(searches) == n)) || fail "a selection of ten words was looked up: $(tail -n 1 "$SERVER_LOG")"
wl_copy "juliet"
wait_for_request "/search?q=juliet&" 5 >/dev/null || fail "a copy was not looked up in selection mode"
sleep 1
! grep -q "/search?q=before" "$SERVER_LOG" || fail "the selection from before the start was looked up"
! grep -q "/search?q=mike" "$SERVER_LOG" || fail "the earlier selection was looked up"
(($(searches) == 3)) || fail "$(searches) lookups instead of 3: $(cat "$SERVER_LOG")"
echo "PASS"
