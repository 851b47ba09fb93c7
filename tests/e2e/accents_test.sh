#!/usr/bin/env bash
# Both accents and the proposals end to end: the transcription pane's context menu copies the
# second accent; a phrase whose page has no transcription is looked up word by word and a
# double-click copies the joined proposal; a word the dictionary has none for gets a
# synthesised one; a newer copy drops the word requests still out. The transcription pane's
# text stays "\r\n" + the dictionary's transcription, or "\r\n" alone, throughout.
set -u
program=$1 server=$2
fixtures="$(dirname "$0")/fixtures-accents"
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"
start_program "$program"

lookups() { grep -c "/search?" "$SERVER_LOG"; }
clipboard() { xclip -o -selection clipboard 2>/dev/null; }

# Waits up to about 6 s for the clipboard to hold $1 (an extended pattern when $2 is "match").
expect_clipboard() {
  local clip
  for ((i = 0; i < 60 * E2E_SLOW; i++)); do
    clip=$(clipboard)
    if [[ "${2:-}" == match ]]; then [[ "$clip" =~ $1 ]] && return 0
    else [[ "$clip" == "$1" ]] && return 0; fi
    sleep 0.1
  done
  fail "$3: the clipboard holds $(printf %q "$clip")"
}

# Reads the transcription pane.
expect_transcription_pane() {
  local pane
  pane=$(wait_for_pane "$wid" 100 44 "$1") ||
    fail "$2: the transcription pane holds $(printf %q "$pane")"
}

# No --sync: it waits for a movement that never comes when the pointer is already there.
click_pane() {  # $1: button, $2: clicks
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  xdotool mousemove $((X + 100)) $((Y + HEIGHT - 64 + 44))
  sleep 0.1
  xdotool click --repeat "$2" --delay 80 "$1"
}

# Double-clicks the transcription pane until the clipboard holds a copy other than $1 (the
# proposal comes some time after the lookup); prints what it holds.
double_click_for_proposal() {
  for ((k = 0; k < 10 * E2E_SLOW; k++)); do
    click_pane 1 2
    sleep 0.3
    [[ "$(clipboard)" != "$1" ]] && break
    sleep 0.5
  done
  clipboard
}

# 1. A page with both accents: the menu's second entry copies the US transcription, and
#    nothing is looked up for it.
copy_text "hello"
wait_for_request "/search?q=hello&keyfrom=" 5 >/dev/null || fail "no request for hello"
expect_transcription_pane $'\r\n[həˈləʊ]' "hello"
before=$(lookups)
choose_in_pane_menu 2
expect_clipboard "[həˈloʊ]" "" "the menu's second entry"
sleep 1
(($(lookups) == before)) || fail "the menu's copy was looked up: $(tail -n 1 "$SERVER_LOG")"
expect_transcription_pane $'\r\n[həˈləʊ]' "after the menu's copy"

# 2. A phrase without a transcription: one request for it, then one for each word; a
#    double-click copies the proposal, in one pair of brackets.
seen=$(wc -l <"$SERVER_LOG")
copy_text "ice cream"
wait_for_request "/search?q=ice%20cream&keyfrom=" 5 "$seen" >/dev/null || fail "no phrase request"
wait_for_request "/search?q=cream&keyfrom=" 5 "$seen" >/dev/null || fail "no request for cream"
expect_transcription_pane $'\r\n' "ice cream"
proposal=$(double_click_for_proposal "ice cream")
[[ "$proposal" == "[aɪs kriːm]" ]] || fail "the double-click copied $(printf %q "$proposal")"
targets=$(awk -v n="$seen" 'NR > n && $3 ~ /^\/search/ {print $3}' "$SERVER_LOG" | sort)
expected=$(printf '%s\n' "/search?q=cream&keyfrom=fanyi.smartResult" \
  "/search?q=ice%20cream&keyfrom=fanyi.smartResult" "/search?q=ice&keyfrom=fanyi.smartResult")
[[ "$targets" == "$expected" ]] || fail "the requests were: $targets"
first=$(awk -v n="$seen" 'NR > n && $3 ~ /^\/search/ {print $3; exit}' "$SERVER_LOG")
[[ "$first" == "/search?q=ice%20cream&keyfrom=fanyi.smartResult" ]] ||
  fail "the phrase's own request did not go first: $first"
expect_transcription_pane $'\r\n' "after the phrase's proposal"

# 3. A word the dictionary has no transcription for: synthesised, in brackets.
copy_text "zorbulate"
wait_for_request "/search?q=zorbulate&keyfrom=" 5 >/dev/null || fail "no request for zorbulate"
synthesised=$(double_click_for_proposal "zorbulate")
[[ "$synthesised" =~ ^\[[^][[:space:]]+\]$ ]] ||
  fail "the synthesised copy is $(printf %q "$synthesised")"
[[ "$synthesised" == *z* ]] || fail "$synthesised is no transcription of zorbulate"
expect_transcription_pane $'\r\n' "zorbulate"

# 4. A newer copy drops the word requests still out: "slow" is answered 25 s late, after
#    zorbulate was copied; the note keeps zorbulate's proposal.
seen=$(wc -l <"$SERVER_LOG")
copy_text "slow walk"
wait_for_request "/search?q=slow&keyfrom=" 5 "$seen" >/dev/null || fail "no request for slow"
wait_for_request "/search?q=walk&keyfrom=" 5 "$seen" >/dev/null || fail "no request for walk"
copy_text "zorbulate"
wait_for_request "/search?q=zorbulate&keyfrom=" 5 "$seen" >/dev/null || fail "no newer request"
for ((i = 0; i < 300; i++)); do grep -q "ANSWERED slow" "$SERVER_LOG" && break; sleep 0.1; done
grep -q "ANSWERED slow" "$SERVER_LOG" || fail "the slow word was never answered"
sleep 1
again=$(double_click_for_proposal "zorbulate")
[[ "$again" == "$synthesised" ]] || fail "after the newer copy the proposal is $(printf %q "$again")"
expect_transcription_pane $'\r\n' "after the dropped word requests"

close_with_escape "$wid"
echo "PASS (menu copy, [aɪs kriːm], synthesised $synthesised)"
