#!/usr/bin/env bash
# Start at login: 登录时启动 (F10, then L) writes the XDG autostart entry, which
# desktop-file-validate accepts, and unchecked removes it; Debian's autostart runner (dex -a)
# starts the program from it with --autostart. Started so while the network is not up yet
# (nothing answers the connectivity check), the program waits quietly instead of showing the
# introduction, and once the check is answered it looks copies up.
set -u
program=$1 server=$2 fixtures=$3
for c in dex desktop-file-validate; do
  command -v "$c" >/dev/null || { echo "SKIP: $c is not installed (scripts/install-deps)"; exit 77; }
done
source "$(dirname "$0")/xvfb.sh"
start_xvfb
export XDG_CONFIG_HOME=$(mktemp -d)
# Only the test's own autostart folder: the machine's /etc/xdg/autostart is not run.
export XDG_CONFIG_DIRS=$(mktemp -d)
entry=$XDG_CONFIG_HOME/autostart/org.example.tellavox.desktop
start_server "$server" "$fixtures"

toggle_autostart() {
  xdotool windowfocus --sync "$wid"
  xdotool key F10
  sleep 0.5
  xdotool key l
  sleep 0.5
}

start_program "$program"
sleep 1
[[ ! -e "$entry" ]] || fail "an autostart entry before any was asked for"
toggle_autostart
[[ -f "$entry" ]] || fail "登录时启动 wrote no $entry"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry: $(cat "$entry")"
grep -qxF "Exec=$(readlink -f "$program") --autostart" "$entry" ||
  fail "the entry does not start this program with --autostart: $(grep Exec "$entry")"
toggle_autostart
[[ ! -e "$entry" ]] || fail "unchecked, the entry is still there"
toggle_autostart
[[ -f "$entry" ]] || fail "checked again, no entry"
close_with_escape "$wid"

# The runner starts it at "login".
seen=$(wc -l <"$SERVER_LOG")
dex -a >/dev/null 2>&1
wid=$(wait_for_window TELLAVOX 15) || fail "dex -a did not start the program"
pid=$(xdotool getwindowpid "$wid")
tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "--autostart" ||
  fail "started without --autostart: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
wait_for_request / 20 "$seen" >/dev/null || fail "no connectivity check"
xdotool windowfocus --sync "$wid" key Escape
for ((i = 0; i < 100; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || fail "Esc did not end the program dex started"

# The network comes up 3 s after the start: no introduction meanwhile, then copies count.
kill "$SERVER_PID"
wait "$SERVER_PID" 2>/dev/null
SERVER_PID=
"$program" --autostart &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"
sleep 3
! wait_for_window introduction 1 >/dev/null || fail "the introduction showed before the retries"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended before the network came up"
start_server "$server" "$fixtures"
wait_for_request / 20 >/dev/null || fail "the check was not asked again once the network was up"
sleep 0.5
copy_text hello
wait_for_request "/search?q=hello&keyfrom=" 5 >/dev/null ||
  fail "no lookup once online; the server saw: $(cat "$SERVER_LOG")"
! wait_for_window introduction 1 >/dev/null || fail "the introduction showed although online"
close_with_escape "$wid"
echo "PASS"
