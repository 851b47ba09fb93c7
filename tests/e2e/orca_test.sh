#!/usr/bin/env bash
# What the real screen reader says, read from the speech server's log: Orca, under openbox
# with AT-SPI on the test's session bus, says each copy's result as it arrives without the
# user moving (hello and tomato: transcription and meaning; zorbulate, which the dictionary
# has nothing for: the synthesised proposal), also while another window has the focus, and
# says a failure (the dictionary gone) the same way.
# Before, Orca said nothing at all after each of these copies.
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

start_program "$program"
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
copy_and_listen hello "[həˈləʊ]" "喂"
copy_and_listen tomato "[təˈmɑːtəʊ]" "番茄"
copy_and_listen zorbulate "合成"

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
printf '%s\n' "${said[@]}"
echo "PASS"
