#!/usr/bin/env bash
# Offline (nothing answers the connectivity test): the window shows, then the introduction;
# after OK the program ends with exit code 0 and never looks a copy up.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb

"$program" &
APP_PID=$!
wait_for_window TELLAVOX 15 >/dev/null || fail "no main window appeared"
box=$(wait_for_window introduction 30) || fail "no introduction box appeared"
xdotool windowfocus --sync "$box" key Return
wait_for_exit "$APP_PID" 10 || fail "the program did not end after OK"
[[ $EXIT_CODE -eq 0 ]] || fail "exit code $EXIT_CODE"
APP_PID=
echo "PASS"
