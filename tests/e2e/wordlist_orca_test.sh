#!/usr/bin/env bash
# What the real screen reader says of the word list's status line, read from the speech
# server's log (Orca under openbox, AT-SPI on the test's session bus): Ctrl+A, Ctrl+C in the
# list says "已复制 2 行", and an export through the file dialog says where it went. Before,
# Orca said nothing of either: the line is a label the keys are never in.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wm.sh"
source "$(dirname "$0")/orca.sh"
require_orca

start_xvfb
start_wm
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_orca
start_server "$server" "$fixtures"
home=$ORCA_DIR/home
mkdir -p "$home/Documents"
export XDG_DATA_HOME=$home/data

start_program env HOME="$home" "$program"
wait_spoken "TELLAVOX" 0 10 || fail "Orca did not present the window: $(spoken_since 0 | xargs)"
copy_text hello
wait_for_request "/search?q=hello&keyfrom=" 5 >/dev/null || fail "hello was not looked up"
copy_text cool
wait_for_request "/search?q=cool&keyfrom=" 5 >/dev/null || fail "cool was not looked up"
wait_spoken "[kuːl]" 0 10 || fail "cool's result was not said: $(spoken_since 0 | xargs)"

xdotool windowfocus --sync "$wid" key F10
sleep 0.3
xdotool key w
list=$(wait_for_window "生词表 — TELLAVOX" 10) || fail "F10, W opened no word list window"
xdotool windowfocus --sync "$list"
sleep 1

# $1: the keys; $2: the text Orca must say within 10 s.
press_and_listen() {
  local keys=$1 text=$2 before
  before=$(spoken_lines)
  xdotool key $keys
  wait_spoken "$text" "$before" 10 ||
    fail "after $keys Orca did not say $text; it said: $(spoken_since "$before" | paste -sd '|')"
  echo "$keys: $(spoken_since "$before" | paste -sd ' ')"
}
xdotool key ctrl+a
press_and_listen ctrl+c "已复制 2 行"

# The export: "导出(&E)…" opens the dialog in ~/Documents with the name 生词表.csv chosen;
# Enter writes it there.
xdotool key alt+e
dialog=$(wait_for_window "导出生词表" 10) || fail "Alt+E opened no export dialog"
sleep 1
before=$(spoken_lines)
xdotool key Return
wait_spoken "已导出 2 个单词到 $home/Documents/生词表.csv" "$before" 10 ||
  fail "the export was not said; Orca said: $(spoken_since "$before" | paste -sd '|')"
[[ -s "$home/Documents/生词表.csv" ]] || fail "nothing was written to ~/Documents/生词表.csv"
echo "export: $(spoken_since "$before" | paste -sd ' ')"
echo "PASS"
