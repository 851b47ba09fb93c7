#!/usr/bin/env bash
# A password manager's copy under sway (data-control): a copy whose x-kde-passwordManagerHint
# says "secret" is not looked up, nor is the same text copied again without the hint (as a
# clipboard manager puts it back); the copies before and after it are looked up as usual,
# and other copies without the hint like any text.
set -u
program=$1 server=$2 fixtures=$3 source_program=$4
source "$(dirname "$0")/wayland.sh"
require_commands sway Xwayland xhost wl-copy swaymsg setpriv
start_sway
start_server "$server" "$fixtures"

env -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland "$program" >"$WL_RUNTIME/app.log" 2>&1 &
APP_PID=$!
wait_for_window TELLAVOX 20 >/dev/null || fail "no X11 window on XWayland's display"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"

wl_copy "alpha"
wait_for_request "/search?q=alpha&" 5 >/dev/null || fail "alpha was not looked up: $(cat "$SERVER_LOG")"

# Copies like a password manager: $1 the text, $2 the hint's value (none: no hint). Waits
# until the source is the selection; its output is in $WL_RUNTIME/source.out.
copy_from_manager() {
  "$source_program" "$1" 30 "${@:2}" >"$WL_RUNTIME/source.out" 2>&1 &
  COPY_PIDS+=($!)
  for ((i = 0; i < 50; i++)); do grep -q owner "$WL_RUNTIME/source.out" && return 0; sleep 0.1; done
  fail "the password manager's source did not start: $(cat "$WL_RUNTIME/source.out")"
}

for hint in secret $'secret\n'; do
  copy_from_manager 'Tr0ub4dor&3' "$hint"
  sleep $((2 * E2E_SLOW))
  ! grep -q "Tr0ub4dor" "$SERVER_LOG" || fail "the password was sent: $(grep Tr0ub "$SERVER_LOG")"
  ! grep -q "/search?q=&" "$SERVER_LOG" || fail "the secret copy was looked up as an empty word"
  grep -q "^sent x-kde-passwordManagerHint" "$WL_RUNTIME/source.out" ||
    fail "the hint was never read: $(cat "$WL_RUNTIME/source.out")"
done

# Put back without the hint.
wl_copy 'Tr0ub4dor&3'
sleep $((2 * E2E_SLOW))
! grep -q "Tr0ub4dor" "$SERVER_LOG" || fail "the password put back unmarked was sent"

wl_copy "bravo"
wait_for_request "/search?q=bravo&" 5 >/dev/null || fail "bravo after the secret was not looked up"

# Without the hint, or with another value, it is text like any other.
copy_from_manager 'plain1'
wait_for_request "/search?q=plain1&" 5 >/dev/null || fail "a copy without the hint was not looked up"
copy_from_manager 'plain2' public
wait_for_request "/search?q=plain2&" 5 >/dev/null || fail "a copy with the hint 'public' was not looked up"

n=$(grep -c "/search?" "$SERVER_LOG")
[[ $n -eq 4 ]] || fail "$n lookups instead of 4: $(cat "$SERVER_LOG")"
echo "PASS"
