#!/usr/bin/env bash
# The word list end to end: each copy looked up enters it, "生词表(&W)…" opens it from the
# keyboard (F10, then W), Ctrl+A and Ctrl+C put the whole list on the clipboard as an HTML
# table and as tab-separated text, that copy is the program's own (not looked up), and
# nothing is stored between runs unless the user asks.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"
data=$(mktemp -d)
export XDG_DATA_HOME=$data

start_program "$program"
copy_text "hello"
wait_for_request "/search?q=hello&keyfrom=" 5 >/dev/null || fail "hello was not looked up"
copy_text "cool"
wait_for_request "/search?q=cool&keyfrom=" 5 >/dev/null || fail "cool was not looked up"
wait_for_pane "$wid" 100 44 $'\r\n[kuːl]' >/dev/null || fail "cool's transcription did not come"
lookups=$(grep -c "/search?" "$SERVER_LOG")

xdotool windowfocus --sync "$wid" key F10
sleep 0.3
xdotool key w
list=
for ((i = 0; i < 50; i++)); do
  list=$(xdotool search --onlyvisible --name "^生词表 — TELLAVOX$" 2>/dev/null | head -n 1)
  [[ -n "$list" ]] && break
  sleep 0.1
done
[[ -n "$list" ]] || fail "F10, W opened no word list window"

xdotool windowfocus --sync "$list" key ctrl+a
sleep 0.2
xdotool key ctrl+c
html=
for ((i = 0; i < 30; i++)); do
  html=$(xclip -o -selection clipboard -t text/html 2>/dev/null) && [[ "$html" == *"<table"* ]] &&
    break
  sleep 0.1
done
[[ "$html" == *"<table"* ]] || fail "the clipboard holds no HTML table: $(printf %q "$html")"
# Newest first, under the header row, with both accents and the meaning.
python3 - "$html" <<'PY' || fail "the HTML table is not the list"
import sys
from html.parser import HTMLParser
class Cells(HTMLParser):
    def __init__(self):
        super().__init__(); self.rows = []; self.cell = None
    def handle_starttag(self, tag, attrs):
        if tag == "tr": self.rows.append([])
        if tag in ("td", "th"): self.cell = ""
    def handle_endtag(self, tag):
        if tag in ("td", "th"): self.rows[-1].append(self.cell.strip()); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
p = Cells(); p.feed(sys.argv[1])
want = [["单词", "英", "美", "释义"],
        ["cool", "[kuːl]", "[kul]", "adj. <非正式> 酷的 & 凉爽的"],
        ["hello", "[həˈləʊ]", "[hɛˈloʊ]", "int. 喂；哈罗"]]
if p.rows != want:
    print("rows:", p.rows, file=sys.stderr); sys.exit(1)
PY
plain=$(xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null)
[[ "$plain" == *$'hello\t[həˈləʊ]\t[hɛˈloʊ]\t'* ]] ||
  fail "the plain text is not tab-separated: $(printf %q "$plain")"
sleep 1
(($(grep -c "/search?" "$SERVER_LOG") == lookups)) ||
  fail "the table's copy was looked up: $(tail -n 2 "$SERVER_LOG")"
[[ -z "$(ls -A "$data")" ]] || fail "something was stored without asking: $(ls -R "$data")"
echo "PASS"
