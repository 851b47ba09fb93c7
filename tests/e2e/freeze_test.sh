#!/usr/bin/env bash
# A dictionary that holds its answer back for 25 s freezes nothing: a word copied 1.5 s after
# the slow one is asked for half a second after its copy and shown in the panes, and Esc
# ends the program at once with exit code 0, all while the first answer is still out.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

start_program "$program"
sleep 0.5

slow_at=$(date +%s%3N)
copy_text "slow"
wait_for_request "/search?q=slow&" 5 >/dev/null || fail "no request for the slow word"
sleep "$(awk -v t=$((slow_at + 1500 - 300 - $(date +%s%3N))) 'BEGIN { print (t > 0 ? t : 0) / 1000 }')"

# The copy is timed from the moment its text reaches an xclip that already runs, so the
# start of xclip itself is not counted: xclip takes the clipboard once its input ends.
fifo=$(mktemp -u)
mkfifo "$fifo"
kill "$CLIP_PID" 2>/dev/null
xclip -selection clipboard -quiet <"$fifo" >/dev/null 2>&1 &
CLIP_PID=$!
exec 5>"$fifo"
sleep 0.3
copied_at=$(date +%s%3N)
printf 'hello' >&5
exec 5>&-
rm -f "$fifo"
line=$(wait_for_request "/search?q=hello&" 3) || fail "the newer word was not asked for"
delay=$(( ${line%% *} - copied_at ))
(( delay <= 650 )) || fail "the newer word was asked for $delay ms after its copy"

shown=
while (( $(date +%s%3N) - copied_at < 2000 )); do
  p1=$(read_pane "$wid" 100 44)
  p2=$(read_pane "$wid" 300 44)
  if [[ "$p1" == $'\r\n[həˈləʊ]' && "$p2" == $'\r\nint. 喂；哈罗' ]]; then
    shown=$(( $(date +%s%3N) - copied_at ))
    break
  fi
done
[[ -n "$shown" ]] || fail "the newer word's results were not in the panes 2 s after its copy"

! grep -q "ANSWERED slow" "$SERVER_LOG" || fail "the slow answer came before the close"
xdotool windowfocus --sync "$wid"
pressed_at=$(date +%s%3N)
xdotool key Escape
wait_for_exit "$APP_PID" 1 || fail "Esc did not end the program within 1 s"
closed=$(( $(date +%s%3N) - pressed_at ))
[[ $EXIT_CODE -eq 0 ]] || fail "exit code $EXIT_CODE after Esc"
APP_PID=
! grep -q "ANSWERED slow" "$SERVER_LOG" || fail "the slow answer came before the program ended"
echo "PASS (asked for $delay ms after the copy, shown by $shown ms, closed in $closed ms)"
