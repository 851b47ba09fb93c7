#!/usr/bin/env bash
# The data-control clipboard on its own under sway (headless): copies made by a native
# Wayland program while nothing of ours has a window are each reported once, in order, with
# their text; a copy without text is a change with empty text; the program's own text, and
# any copy carrying the program's marker type, is reported as its own; its text can be pasted
# by others.
set -u
probe=$1
source "$(dirname "$0")/wayland.sh"
require_commands sway Xwayland xhost wl-copy wl-paste setpriv
start_sway

mkfifo "$WL_RUNTIME/probe.in"
exec 5<>"$WL_RUNTIME/probe.in"
wl_copy "before start"
sleep 0.3
"$probe" <&5 >"$WL_RUNTIME/probe.out" 2>&1 &
PROBE_PID=$!
for ((i = 0; i < 50; i++)); do grep -q . "$WL_RUNTIME/probe.out" && break; sleep 0.1; done
grep -q "^ready zwlr_data_control_manager_v1" "$WL_RUNTIME/probe.out" ||
  fail "no data-control: $(cat "$WL_RUNTIME/probe.out")"

# Waits up to 5 s for the probe to have reported $1 changes.
wait_for_changes() {
  for ((i = 0; i < 50; i++)); do
    (($(grep -c "^change" "$WL_RUNTIME/probe.out") >= $1)) && return 0
    sleep 0.1
  done
  fail "$(grep -c "^change" "$WL_RUNTIME/probe.out") changes instead of $1: $(cat "$WL_RUNTIME/probe.out")"
}

wl_copy "ice cream"
wait_for_changes 1
wl_copy "中文 and 𝄞" --type "text/plain;charset=utf-8"
wait_for_changes 2
wl_copy "PNGDATA" --type image/png
wait_for_changes 3
echo "own words" >&5
wait_for_changes 4
pasted=$(as_user timeout 5 wl-paste -n)
[[ "$pasted" == "own words" ]] || fail "the program's own text pasted as $(printf %q "$pasted")"
wl_copy "last"
wait_for_changes 5
# What the program's window copies through the toolkit (the word list's table) carries the
# marker type: it is the program's own too.
wl_copy "1" --type application/x-tellavox-own
wait_for_changes 6
sleep 0.5

# 𝄞 is not in code page 936: it comes back as ?.
expected=$'change own=0 ice cream\nchange own=0 中文 and ?\nchange own=0 \nchange own=1 own words\nchange own=0 last\nchange own=1 '
got=$(grep "^change" "$WL_RUNTIME/probe.out")
[[ "$got" == "$expected" ]] || fail "changes reported:"$'\n'"$got"
echo "PASS"
