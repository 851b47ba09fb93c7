#!/usr/bin/env bash
# What the real screen reader says, read from the speech server's log: Orca, under openbox
# with AT-SPI on the test's session bus, says each copy's result as it arrives without the
# user moving (hello and tomato: transcription and meaning; zorbulate, which the dictionary
# has nothing for: the synthesised proposal), also while another window has the focus, and
# says a failure (the dictionary gone) the same way, and a proposal too long for the pane's
# note whole. Menus from the keyboard are said as they open, and so are pausing and resuming;
# the pane's edit entries are Qt's Chinese ones, under LANG=C too. Before, Orca said nothing
# at all after each of these copies, Alt+A opened no menu (and the next Esc closed the
# window), F10 Right said the pane, Shift+F10 nothing.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wm.sh"
source "$(dirname "$0")/orca.sh"
require_orca
command -v xmessage >/dev/null || { echo "SKIP: xmessage is not installed (x11-utils)"; exit 77; }

start_xvfb
start_wm
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_orca
work=$ORCA_DIR/site
mkdir -p "$work"
cp "$fixtures"/* "$work/"
# tomato's page in the default page's shape; zorbulate's has no entry.
sed 's/hello - /tomato - /; s/\[həˈləʊ\]/[təˈmɑːtəʊ]/; s/\[hɛˈloʊ\]/[təˈmeɪtoʊ]/;
     s/int\. 喂；哈罗/n. 番茄，西红柿/; s|<li>n\. 表示问候</li>||' "$fixtures/search.html" >"$work/search-tomato.html"
printf '<html><div class="trans-container"><ul></ul></div></html>' >"$work/search-zorbulate.html"
start_server "$server" "$work"

# A locale that names no language: Qt's own texts are Chinese all the same.
start_program env LANG=C LANGUAGE= "$program"
wait_spoken "TELLAVOX" 0 10 || fail "Orca did not present the window: $(spoken_since 0 | xargs)"
sleep 1
said=()

# $1: the word copied; then the texts Orca must say after it, each within 10 s.
copy_and_listen() {
  local word=$1 before text
  shift
  before=$(spoken_lines)
  copy_text "$word"
  for text in "$@"; do
    wait_spoken "$text" "$before" 10 ||
      fail "after $word Orca did not say $text; it said: $(spoken_since "$before" | paste -sd '|')"
  done
  sleep 0.5
  said+=("$word: $(spoken_since "$before" | paste -sd ' ')")
}

# The keyboard with Orca listening: Alt+A opens the "about" menu on its first entry and Esc
# only leaves it; F10 then Right reach the second menu's first entry; Shift+F10 opens the
# (empty) pane's context menu, whose first entry is said at once. $1: the keys; $2: the
# text that Orca must say within 5 s.
press_and_listen() {
  local keys=$1 text=$2 before
  before=$(spoken_lines)
  xdotool key $keys
  wait_spoken "$text" "$before" 5 ||
    fail "after $keys Orca did not say $text; it said: $(spoken_since "$before" | paste -sd '|')"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after $keys"
  said+=("$keys: $(spoken_since "$before" | paste -sd ' ')")
}
xdotool windowfocus --sync "$wid"
sleep 0.5
press_and_listen alt+a "update"
press_and_listen Escape "about"
press_and_listen Escape "音标"
press_and_listen F10 "about"
press_and_listen Right "通过论坛联系我"
press_and_listen Down "重启软件"
press_and_listen Escape "软件出问题了"
press_and_listen Escape "音标"
press_and_listen shift+F10 "朗读 英"
press_and_listen Down "朗读 美"
press_and_listen Escape "音标"
# Pausing and resuming (F10, then P) are said, the focus staying where it was.
press_and_listen F10 "about"
press_and_listen p "已暂停取词"
press_and_listen F10 "about"
press_and_listen p "已恢复取词"

copy_and_listen hello "[həˈləʊ]" "喂"
copy_and_listen tomato "[təˈmɑːtəʊ]" "番茄"
copy_and_listen zorbulate "合成"

# The transcription pane's menu after a result, down from its first entry: the edit entries
# that a pane holding a result has enabled (the clipboard holds text) are said in Chinese.
xdotool windowfocus --sync "$wid"
sleep 0.3
before=$(spoken_lines)
xdotool key shift+F10
wait_spoken "复制 英" "$before" 5 ||
  fail "the pane's menu did not open on its first entry: $(spoken_since "$before" | paste -sd '|')"
for ((i = 0; i < 10; i++)); do
  spoken_since "$before" | grep -qF "全选" && break
  xdotool key Down
  sleep 0.4
done
spoken_since "$before" | grep -qF "粘贴" && spoken_since "$before" | grep -qF "全选" ||
  fail "the edit entries were said as: $(spoken_since "$before" | paste -sd '|')"
said+=("the pane's menu: $(spoken_since "$before" | paste -sd ' ')")
xdotool key Escape
sleep 0.5

# Another window has the focus, as the program the user copies from has.
xmessage -name other "another window" &
OTHER_PID=$!
trap 'kill "$OTHER_PID" 2>/dev/null; kill "${ORCA_PID:-}" "${WM_PID:-}" 2>/dev/null; stop_all; stop_speechd' EXIT
other=$(wait_for_window other 10) || fail "no other window appeared"
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
sleep 1
copy_and_listen hello "[həˈləʊ]"

# The dictionary gone: the failure is said (for a word of no letters, which no synthesised
# proposal covers).
kill "$SERVER_PID"
wait "$SERVER_PID" 2>/dev/null
SERVER_PID=
copy_and_listen qwzx9 "词典未响应"
# A proposal wider than the pane's lines, after the failure: said whole, to its closing
# bracket, where the note on screen ends in "…".
before=$(spoken_lines)
copy_and_listen "international responsibility characteristic" "词典未响应" "合成: ["
heard=$(spoken_since "$before" | grep -F "合成: [" | tail -n 1)
[[ "$heard" == *"]"* && "$heard" != *"…"* && "$heard" != *ellipsis* ]] ||
  fail "the proposal was said cut: $heard"
printf '%s\n' "${said[@]}"
echo "PASS"
