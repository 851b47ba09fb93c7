#!/usr/bin/env bash
# What the window shows stays when the clipboard brings nothing new: a password manager
# clearing the clipboard (an empty text, content without text) looks nothing up and keeps
# the word and both panes; a clipboard manager handing back a pane's whole text (a selection
# it copies, Ctrl+A and Ctrl+C in the pane, also a pane holding nothing but its line break) is
# not looked up, while a part of it still is.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"
start_program "$program"

lookups() { grep -c "/search?" "$SERVER_LOG"; }
# Fails unless, 1.5 s after the change "$1", nothing more was looked up and the panes and the
# label show what they did.
expect_kept() {
  sleep 1.5
  (($(lookups) == asked)) || fail "$1 was looked up: $(tail -n 1 "$SERVER_LOG")"
  [[ "$(label_digest "$wid")" == "$label" ]] || fail "$1 changed the word label"
  local p1 p2
  p1=$(read_pane "$wid" 100 44)
  p2=$(read_pane "$wid" 300 44)
  [[ "$p1" == $'\r\n[həˈləʊ]' && "$p2" == $'\r\nint. 喂；哈罗' ]] ||
    fail "after $1 the panes hold $(printf %q "$p1") and $(printf %q "$p2")"
}

copy_text "hello"
wait_for_request "/search?q=hello&" 5 >/dev/null || fail "hello was not looked up"
wait_for_pane "$wid" 300 44 $'\r\nint. 喂；哈罗' >/dev/null || fail "hello's meaning did not come"
label=$(label_digest "$wid")
asked=$(lookups)

offer UTF8_STRING UTF8_STRING ""
expect_kept "an empty text"
offer image/png image/png $'\x89PNG'
expect_kept "content without text"
copy_text ""
expect_kept "an empty copy made with xclip"

# A manager copying the selection Ctrl+A makes, and Ctrl+C itself: the whole pane's text.
copy_text $'\r\n[həˈləʊ]'
expect_kept "the transcription pane's whole text"
copy_text $'int. 喂；哈罗\n'
expect_kept "the meaning pane's whole text"
copy_text "hello"
expect_kept "the label's word again"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool windowfocus --sync "$wid"
move_pointer $((X + 300)) $((Y + HEIGHT - 64 + 44))
xdotool click 1
xdotool key --clearmodifiers ctrl+a
xdotool key --clearmodifiers ctrl+c
expect_kept "Ctrl+A, Ctrl+C in the meaning pane"
[[ "$(xclip -o -selection clipboard)" == $'\r\nint. 喂；哈罗' ]] || fail "Ctrl+C did not copy the pane"

# Part of a pane is a copy like any other.
seen=$(wc -l <"$SERVER_LOG")
for key in ctrl+End shift+Left shift+Left ctrl+c; do xdotool key --clearmodifiers "$key"; done
line=$(wait_for_request "/search?q=" 5 "$seen") || fail "a part of the meaning pane was not looked up"
[[ "$line" == *"?q=%B9%FE%C2%DE&"* ]] || fail "the part was looked up as: $line"

# A word the dictionary gives no transcription for leaves the transcription pane holding its
# line break alone: selected whole and copied (Ctrl+A, Ctrl+C), or handed back by a manager,
# that blank is the window's own text as well.
copy_text "zorbulate"
wait_for_request "/search?q=zorbulate&" 5 >/dev/null || fail "zorbulate was not looked up"
sleep 1
label=$(label_digest "$wid")
asked=$(lookups)
expect_blank_kept() {
  sleep 1.5
  (($(lookups) == asked)) || fail "$1 was looked up: $(tail -n 1 "$SERVER_LOG")"
  [[ "$(label_digest "$wid")" == "$label" ]] || fail "$1 changed the word label"
  local p1 p2
  p1=$(read_pane "$wid" 100 44)
  p2=$(read_pane "$wid" 300 44)
  # (The shell drops a read's trailing line break.)
  [[ "$p1" == $'\r' && "$p2" == $'\r\nv. 测试用词' ]] ||
    fail "after $1 the panes hold $(printf %q "$p1") and $(printf %q "$p2")"
}
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool windowfocus --sync "$wid"
move_pointer $((X + 100)) $((Y + HEIGHT - 64 + 44))
xdotool click 1
xdotool key --clearmodifiers ctrl+a
xdotool key --clearmodifiers ctrl+c
expect_blank_kept "Ctrl+A, Ctrl+C in the transcription pane holding its line break"
[[ "$(xclip -o -selection clipboard | od -An -c | tr -d ' ')" == '\r\n' ]] ||
  fail "Ctrl+C did not copy the blank pane"
copy_text $'\r\n'
expect_blank_kept "a line break handed back"

close_with_escape "$wid"
echo "PASS"
