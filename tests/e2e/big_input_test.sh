#!/usr/bin/env bash
# Large inputs that once froze the window: 1 MB of text that code page 936 cannot hold
# (emoji) copied, and a fast, finite dictionary page with megabytes between each pair of
# markers. The window answers _NET_WM_PING within 500 ms throughout, the panes take only a
# bounded piece, and memory stays under 300 MB.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/net_faults.sh"
start_xvfb

# The fixtures, plus a page for the word "huge" with 6 MB in each piece.
pages=$(mktemp -d)
cp "$fixtures"/* "$pages/"
python3 - "$pages/search-huge.html" <<'PY'
import sys
piece = "\u0259" * (3 * 1024 * 1024)  # two bytes each in UTF-8
page = ('<html><body><span class="phonetic">[' + piece + ']</span>'
        '<ul><li>n. ' + piece + '</li></ul></body></html>')
open(sys.argv[1], "w", encoding="utf-8").write(page)
PY
start_server "$server" "$pages"

"$program" 2>/dev/null &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"

# 1 MB of emoji.
start_ping 3000
python3 -c 'import sys; sys.stdout.write("\U0001F600" * 262144)' |
  xclip -selection clipboard -quiet >/dev/null 2>&1 &
CLIP_PID=$!
check_ping "while 1 MB of emoji was copied"
copy_text "ice cream"
wait_for_request "/search?q=ice%20cream&" 5 >/dev/null || fail "a copy after the emoji was not looked up"

# The page with megabytes between its markers.
start_ping 3000
copy_text huge
wait_for_request "/search?q=huge&" 5 >/dev/null || fail "huge was not looked up"
check_ping "while the huge page was read"
expect_alive "while the huge page was read"
pane=$(read_pane "$wid" 100 44)
((${#pane} > 0 && ${#pane} <= 70000)) || fail "the transcription pane holds ${#pane} characters"
peak=$(peak_rss_mb)
((peak < 300)) || fail "resident memory peaked at $peak MB"
close_with_escape "$wid"
echo "PASS (peak resident memory $peak MB)"
