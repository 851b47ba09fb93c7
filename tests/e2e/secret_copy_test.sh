#!/usr/bin/env bash
# A password manager's copy on X11 (its x-kde-passwordManagerHint target says "secret", with
# or without a line break): nothing is looked up, the label and the panes keep the previous
# word's result. Nor when a clipboard manager with its default settings (Parcellite)
# puts the password back without the mark once the password manager quits. The next
# ordinary copy is looked up as usual.
set -u
program=$1 server=$2 fixtures=$3
owner=${X11_TEST_OWNER:?the test clipboard owner is handed in by ctest}
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"
start_program "$program"

copy_text "hello"
wait_for_request "/search?q=hello&" 5 >/dev/null || fail "hello was not looked up"
pane1=$(wait_for_pane "$wid" 100 44 $'\r\n[həˈləʊ]') ||
  fail "transcription pane holds $(printf %q "$pane1")"
pane2=$(read_pane "$wid" 300 44)
label=$(label_digest "$wid")
lookups=$(grep -c "/search?" "$SERVER_LOG")

for hint in secret $'secret\n'; do
  kill "$CLIP_PID" 2>/dev/null
  out=$(mktemp)
  "$owner" offer 30 0 UTF8_STRING UTF8_STRING 'Tr0ub4dor&3' \
    x-kde-passwordManagerHint x-kde-passwordManagerHint "$hint" >"$out" 2>&1 &
  CLIP_PID=$!
  for ((i = 0; i < 50; i++)); do grep -q "request x-kde-passwordManagerHint" "$out" && break; sleep 0.1; done
  grep -q "request x-kde-passwordManagerHint" "$out" || fail "the hint was never asked for: $(cat "$out")"
  sleep $((1 * E2E_SLOW))
  ! grep -q "Tr0ub4dor" "$SERVER_LOG" || fail "the password was sent: $(grep Tr0ub "$SERVER_LOG")"
  n=$(grep -c "/search?" "$SERVER_LOG")
  ((n == lookups)) || fail "the secret copy was looked up: $(tail -n 1 "$SERVER_LOG")"
  [[ "$(label_digest "$wid")" == "$label" ]] || fail "the label changed for the secret copy"
  [[ "$(read_pane "$wid" 100 44)" == "$pane1" ]] || fail "the transcription pane changed"
  [[ "$(read_pane "$wid" 300 44)" == "$pane2" ]] || fail "the meaning pane changed"
done

unchanged() {
  ! grep -q "$1" "$SERVER_LOG" || fail "the password was sent $2: $(grep "$1" "$SERVER_LOG")"
  n=$(grep -c "/search?" "$SERVER_LOG")
  ((n == lookups)) || fail "a lookup $2: $(tail -n 1 "$SERVER_LOG")"
  [[ "$(label_digest "$wid")" == "$label" ]] || fail "the label changed $2"
  [[ "$(read_pane "$wid" 100 44)" == "$pane1" ]] || fail "the transcription pane changed $2"
}

for manager in parcellite; do
  config=$(mktemp -d)  # its default settings
  HOME=$config XDG_CONFIG_HOME=$config/.config XDG_DATA_HOME=$config/.local/share \
    "$manager" >/dev/null 2>&1 &
  MANAGER_PID=$!
  trap 'kill "$MANAGER_PID" 2>/dev/null; stop_all' EXIT
  sleep 1
  password="s3cret-for-$manager"
  out=$(mktemp)
  "$owner" offer 30 0 UTF8_STRING UTF8_STRING "$password" \
    x-kde-passwordManagerHint x-kde-passwordManagerHint secret >"$out" 2>&1 &
  CLIP_PID=$!
  for ((i = 0; i < 50; i++)); do (($(grep -c "request UTF8_STRING" "$out") >= 2)) && break; sleep 0.1; done
  (($(grep -c "request UTF8_STRING" "$out") >= 2)) || fail "$manager and the program did not both read the copy: $(cat "$out")"
  kill "$CLIP_PID"  # the password manager quits
  wait "$CLIP_PID" 2>/dev/null
  CLIP_PID=
  back=
  for ((i = 0; i < 50; i++)); do
    back=$(timeout 2 xclip -o -selection clipboard 2>/dev/null) && [[ "$back" == "$password" ]] && break
    sleep 0.1
  done
  [[ "$back" == "$password" ]] || fail "$manager did not put the password back (the clipboard holds $(printf %q "$back"))"
  sleep $((1 * E2E_SLOW))
  unchanged "$password" "when $manager put it back"
  kill "$MANAGER_PID"
  wait "$MANAGER_PID" 2>/dev/null
done

copy_text "ice cream"
wait_for_request "/search?q=ice%20cream&" 5 >/dev/null || fail "the copy after the secret one was not looked up"
close_with_escape "$wid"
echo "PASS"
