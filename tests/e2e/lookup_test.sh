#!/usr/bin/env bash
# The main job end to end: a copy anywhere is looked up half a second later and its
# transcription and first meaning land in the two panes, as a user reads them back.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

# Waits up to about 5 s for the panes to hold $1 and $2.
expect_panes() {
  local p1 p2
  for ((i = 0; i < 6; i++)); do
    p1=$(read_pane "$wid" 100 44)
    p2=$(read_pane "$wid" 300 44)
    [[ "$p1" == "$1" && "$p2" == "$2" ]] && return 0
    sleep 0.3
  done
  fail "$3: the panes hold $(printf %q "$p1") and $(printf %q "$p2")"
}

copy_text "before start"  # what was on the clipboard before the program started
start_program "$program"

# The clipboard is watched once the check is answered; a lookup of the earlier text would
# come a pause (0.5 s) after that.
! wait_for_request "/search?q=before" 1 >/dev/null || fail "text from before the start was looked up"

copied_at=$(date +%s%3N)
copy_text "ice cream"
line=$(wait_for_request "/search?q=ice%20cream&keyfrom=fanyi.smartResult" 5) ||
  fail "no dictionary request; the server saw: $(cat "$SERVER_LOG")"
delay=$(( ${line%% *} - copied_at ))
(( delay >= 450 && delay < 2000 )) || fail "the request came $delay ms after the copy"

pane1=$'\r\n[həˈləʊ]'
pane2=$'\r\nint. 喂；哈罗'
expect_panes "$pane1" "$pane2" "ice cream"

# Reading the panes did not count as a copy: one lookup so far.
n=$(grep -c "/search?" "$SERVER_LOG")
[[ $n -eq 1 ]] || fail "$n lookups instead of 1"

copy_text "a&b"
wait_for_request "/search?q=a%26b&keyfrom=" 5 >/dev/null || fail "a&b was not sent as one value"

# Character references in a meaning are shown as the characters they stand for.
copy_text "cool"
wait_for_request "/search?q=cool&keyfrom=" 5 >/dev/null || fail "no request for cool"
expect_panes $'\r\n[kuːl]' $'\r\nadj. <非正式> 酷的 & 凉爽的' "references"

# The newer page shape of the word (one minified line) gives the two panes its classic page
# gave for ice cream above.
copy_text "hello"
wait_for_request "/search?q=hello&keyfrom=" 5 >/dev/null || fail "no request for hello"
expect_panes "$pane1" "$pane2" "newer page shape"

# A double-click on a pane puts its bare result on the clipboard, as the program's own copy:
# it is not looked up and the panes stay as they were.
double_click_pane() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  move_pointer $((X + $1)) $((Y + HEIGHT - 64 + 44))
  xdotool click --repeat 2 --delay 80 1
}
seen=$(wc -l <"$SERVER_LOG")
for pane in "100 [həˈləʊ]" "300 int. 喂；哈罗"; do
  double_click_pane "${pane%% *}"
  expected=${pane#* }
  for ((i = 0; i < 20; i++)); do
    [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$expected" ]] && break
    sleep 0.1
  done
  clip=$(xclip -o -selection clipboard 2>/dev/null)
  [[ "$clip" == "$expected" ]] || fail "a double-click left $(printf %q "$clip") on the clipboard"
done
# A lookup of the program's own copies would come within the pause (0.5 s) after the last.
! wait_for_request "/search?" 1 "$seen" >/dev/null ||
  fail "the program's own copies were looked up: $(tail -n 2 "$SERVER_LOG")"
expect_panes "$pane1" "$pane2" "after the double-clicks"

close_with_escape "$wid"
echo "PASS (request $delay ms after the copy)"
