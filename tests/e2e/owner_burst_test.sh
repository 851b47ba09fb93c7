#!/usr/bin/env bash
# Copies in quick bursts on a loaded machine must never cost the copying program its life:
# bursts of 5 xclip copies 3 ms apart, three busy processes beside them (from each burst until
# its text is looked up) and the program at nice 19. An Xlib program such as xclip dies of any
# X error it is sent (BadWindow when it answers into a window the reader has already
# destroyed), so every xclip must end by losing
# the clipboard (exit 0, no X error on its standard error), and the text that stayed after
# each burst must be looked up, never the empty word.
set -u
program=$1 server=$2 fixtures=$3
bursts=${BURSTS:-12}
source "$(dirname "$0")/xvfb.sh"
start_xvfb
start_server "$server" "$fixtures"

start_program nice -n 19 "$program"

logs=$(mktemp -d)
busy=()
cleanup() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${owners[@]}"; do kill "$pid" 2>/dev/null; done
  stop_all
}
owners=()
trap cleanup EXIT
# Three busy processes for the length of one burst and its reading (bounded twice: by
# timeout, and killed once the burst's text has been looked up).
load() {
  for ((i = 0; i < 3; i++)); do
    timeout $((20 * E2E_SLOW)) bash -c 'while :; do :; done' &
    busy+=($!)
  done
}
unload() {
  for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null; done
  busy=()
}

deaths=0 lost=0 names=()
declare -A dead_bursts=()
for ((b = 1; b <= bursts; b++)); do
  load
  for ((i = 1; i <= 5; i++)); do
    printf 'b%dw%d' "$b" "$i" | xclip -selection clipboard -quiet >/dev/null 2>"$logs/$b.$i" &
    owners+=($!)
    names+=("$b.$i")
    sleep 0.003
  done
  # Under load the five may take the clipboard in another order: the text that stayed is
  # the one to be looked up.
  sleep 0.3
  stayed=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
  if [[ "$stayed" != b${b}w? ]]; then
    echo "burst $b left $(printf %q "$stayed") on the clipboard" >&2
    ((lost++))
  elif ! wait_for_request "/search?q=$stayed&" $((5 * E2E_SLOW)) >/dev/null; then
    echo "burst $b: $stayed was not looked up" >&2
    ((lost++))
  fi
  unload
done
# Every owner but the clipboard's current one has lost the clipboard by now and ends by
# itself, with 0.
alive=0
for ((k = 0; k < ${#owners[@]}; k++)); do
  pid=${owners[k]}
  for ((t = 0; t < 20; t++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    ((alive++))
    continue
  fi
  wait "$pid"
  code=$?
  if ((code != 0)) || grep -q "X Error" "$logs/${names[k]}"; then
    echo "owner ${names[k]} ended with $code: $(grep -A1 "X Error" "$logs/${names[k]}" | head -c 300)" >&2
    ((deaths++))
    dead_bursts[${names[k]%%.*}]=1
  fi
done
# The current owner still runs, unless it died.
((alive + deaths >= 1 && alive <= 1)) || fail "$alive owners still run, not just the clipboard's current one"
empty=$(grep -c "/search?q=&" "$SERVER_LOG")
echo "owner deaths: $deaths of $((bursts * 5)) owners, in ${#dead_bursts[@]} of $bursts bursts; bursts whose last text went unlooked-up: $lost; empty lookups: $empty"
((deaths == 0)) || fail "$deaths owners died"
((lost == 0)) || fail "$lost bursts' last text was not looked up: $(cat "$SERVER_LOG")"
((empty == 0)) || fail "the empty word was looked up $empty times"
close_with_escape "$wid"
echo "PASS"
