#!/usr/bin/env bash
# Selection mode under Xvfb with the programs users select in: the first menu's 划词取词 switches
# it (and the settings file follows); a word double-clicked in xterm, mousepad and Firefox is
# looked up without a copy; a line of ten words, the word shown again, a selection made in the
# window's own pane (how the tests read panes) and a drag still under way are not; the choice
# outlasts a restart.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
for tool in xterm mousepad firefox-esr; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
start_xvfb
start_server "$server" "$fixtures"
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
conf=$XDG_CONFIG_HOME/tellavox/tellavox.conf

searches() { grep -c "/search?" "$SERVER_LOG"; }
looked_up() { awk -v p="/search?q=$1&" 'index($3, p) == 1' "$SERVER_LOG" | wc -l; }
# Expects no new lookup within $2 seconds of $1 searches so far.
expect_none_since() {
  sleep "$2"
  (($(searches) == $1)) || fail "$3: $(tail -n 1 "$SERVER_LOG")"
}
double_click() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 60 1; }
# Opens the first menu with F10 and chooses 划词取词 by its access key.
choose_selection_entry() {
  xdotool windowfocus --sync "$wid" key F10
  sleep 0.4
  xdotool key s
  sleep 0.4
}
OTHER_PIDS=()
trap 'for p in "${OTHER_PIDS[@]}"; do kill "$p" 2>/dev/null; done; stop_all' EXIT
# Starts "$@" and sets win to its first visible window, found by its process or class $1.
start_other() {
  "$@" >/dev/null 2>&1 &
  local pid=$! class=$1
  OTHER_PIDS+=("$pid")
  win=
  for ((i = 0; i < 200 * E2E_SLOW; i++)); do
    win=$(xdotool search --onlyvisible --class "$class" 2>/dev/null | head -n 1)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || fail "$1 showed no window"
  OTHER=$pid
  eval "$(xdotool getwindowgeometry --shell "$win")"
}
end_other() { kill "$OTHER" 2>/dev/null; wait "$OTHER" 2>/dev/null; }

start_program "$program"
[[ -e "$conf" ]] && fail "a settings file before any choice"
choose_selection_entry
grep -qx "selectionLookup=true" "$conf" 2>/dev/null || fail "the choice was not written: $(cat "$conf" 2>&1)"

# xterm: its first line holds three words, its second ten; 6 pixels a character.
start_other xterm -geometry 60x4+0+300 -e sh -c \
  'printf "alpha bravo charlie\none two three four five six seven eight nine ten\n"; sleep 120'
col() { echo $((X + 2 + 6 * $1 + 3)); }
row() { echo $((Y + 2 + 13 * $1 + 6)); }
double_click "$(col 1)" "$(row 0)"
wait_for_request "/search?q=alpha&" 5 >/dev/null || fail "alpha double-clicked in xterm was not looked up"
n=$(searches)
double_click "$(col 2)" "$(row 0)"
expect_none_since "$n" 1.5 "the word shown, selected again, was looked up"
xdotool mousemove "$(col 4)" "$(row 1)" click --repeat 3 --delay 60 1
sleep 0.3
[[ $(xclip -o -selection primary) == "one two three"*"ten" ]] || fail "the triple-click selected no line"
expect_none_since "$n" 1.5 "a selection of ten words was looked up"
# A copy is still looked up as ever.
copy_text "delta"
wait_for_request "/search?q=delta&" 5 >/dev/null || fail "a copy was not looked up in selection mode"
sleep 1
# Reading a pane selects its text in the window: no lookup, and the text reads as before.
n=$(searches)
pane=$(read_pane "$wid" 100 44)
[[ -n "$pane" ]] || fail "the transcription pane read empty"
expect_none_since "$n" 1.5 "the pane's own selection was looked up"
# Nor is a word dragged over in the meaning pane ("int." of "int. 喂；哈罗"), which is not all of
# it (a double-click there copies the pane's result instead).
eval "$(xdotool getwindowgeometry --shell "$wid")"
top=$((Y + HEIGHT - 64 + 44))
xdotool mousemove $((X + 204)) "$top" mousedown 1 mousemove $((X + 214)) "$top" \
  mousemove $((X + 224)) "$top" mouseup 1
sleep 0.3
[[ $(xclip -o -selection primary) == int* ]] || fail "the drag in the meaning pane selected no word"
expect_none_since "$n" 1.5 "a word selected in the window's own pane was looked up"
eval "$(xdotool getwindowgeometry --shell "$win")"
end_other

# mousepad: every line is "zulu". A double-click looks it up; a drag is looked up once, when
# the button is released, however long it is held.
for ((i = 0; i < 40; i++)); do echo zulu; done >"$work/words.txt"
start_other mousepad "$work/words.txt"
double_click $((X + 14)) $((Y + HEIGHT / 2))
wait_for_request "/search?q=zulu&" 5 >/dev/null || fail "zulu double-clicked in mousepad was not looked up"
sleep 1
n=$(searches)
xdotool mousemove $((X + 30)) $((Y + HEIGHT / 2 - 40)) mousedown 1
for step in 1 2 3 4; do xdotool mousemove $((X + 30)) $((Y + HEIGHT / 2 - 40 + 12 * step)); sleep 0.1; done
expect_none_since "$n" 1.5 "a selection was looked up while the button was held"
xdotool mouseup 1
for ((i = 0; i < 60 && $(searches) == n; i++)); do sleep 0.05; done
(($(searches) == n + 1)) || fail "the dragged selection was not looked up on release"
expect_none_since $((n + 1)) 1 "the drag was looked up more than once"
end_other

# Firefox ESR, on a page of one word a line in a large font; its traffic goes nowhere but a
# closed loopback port.
mkdir -p "$work/profile"
cat >"$work/profile/user.js" <<'PREFS'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.search.update", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("network.trr.mode", 5);
user_pref("network.proxy.type", 1);
user_pref("network.proxy.http", "127.0.0.1");
user_pref("network.proxy.http_port", 9);
user_pref("network.proxy.ssl", "127.0.0.1");
user_pref("network.proxy.ssl_port", 9);
user_pref("network.proxy.no_proxies_on", "");
PREFS
{
  printf '<!doctype html><body style="margin:0;font:80px monospace">'
  for ((i = 0; i < 30; i++)); do printf 'xray<br>'; done
  printf '</body>'
} >"$work/page.html"
start_other firefox-esr --no-remote --profile "$work/profile" "file://$work/page.html"
sleep $((3 * E2E_SLOW))  # the page's first paint
double_click $((X + 60)) $((Y + HEIGHT / 2))
wait_for_request "/search?q=xray&" 5 >/dev/null || fail "xray double-clicked in Firefox was not looked up"
end_other

# Off again: the file goes, and a selection is not looked up.
choose_selection_entry
[[ -e "$conf" ]] && fail "the settings file stayed with every setting at its default"
start_other xterm -geometry 60x4+0+300 -e sh -c 'printf "alpha bravo charlie\n"; sleep 120'
n=$(searches)
double_click "$(col 7)" "$(row 0)"
expect_none_since "$n" 1.5 "a selection was looked up with selection mode off"

# Chosen in an earlier run, it is on from the start.
close_with_escape "$wid"
mkdir -p "$(dirname "$conf")"
printf '[General]\nselectionLookup=true\n' >"$conf"
start_program "$program"
double_click "$(col 14)" "$(row 0)"
wait_for_request "/search?q=charlie&" 5 >/dev/null || fail "the remembered choice was not on at start"
(($(looked_up alpha) == 1 && $(looked_up bravo) == 0)) || fail "lookups: $(cat "$SERVER_LOG")"
echo "PASS"
