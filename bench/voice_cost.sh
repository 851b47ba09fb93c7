#!/usr/bin/env bash
# What hearing a recording costs the running program, under Xvfb with the loopback build, its
# fixture server and a private PulseAudio server (null sink, monitor recorded): the time from
# a click on the word label to the first sound heard (median over every click), how many
# times the recording is fetched for three clicks on one word, and the resident memory after
# a 100 MB voice answer without a length (the fixture server's word "huge") and after the
# next copy.
#   bench/voice_cost.sh [BUILD_DIR] [WORDS]
#   E2E_PORT=19106 bench/voice_cost.sh build/default 3
set -euo pipefail
build=${1:-build/bench}
words=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
e2e=$here/../tests/e2e
source "$e2e/xvfb.sh"
source "$e2e/pulse.sh"
start_xvfb
trap stop_sound_test EXIT
start_pulse
export QT_QPA_PLATFORM=xcb

web=$(mktemp -d)
cp "$e2e"/fixtures/* "$web"/
espeak-ng -v en-us -w "$web/voice.wav" "hello" || fail "espeak-ng made no WAV"
# 64 kbit/s, so the MP3 carries the LAME tag (encoder delay and padding) as recordings do.
lame --quiet -b 64 "$web/voice.wav" "$web/voice" || fail "lame made no MP3"
start_server "$build/tests/e2e/e2e_server" "$web"
start_program "$build/tests/e2e/tellavox_loopback"

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status"; }
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$APP_PID/status"; }
voice_requests() { grep -c " /voice?audio=$1&" "$SERVER_LOG" || true; }
click_label() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  move_pointer $((X + 200)) $((Y + HEIGHT - 64 + 12))
  sleep 0.1
  CLICKED=$(date +%s%3N)
  xdotool click 1
}

latencies=()
for ((w = 1; w <= words; w++)); do
  word="word$w"
  copy_text "$word"
  wait_for_request "/search?q=$word&" 5 >/dev/null || fail "no lookup of $word"
  sleep 0.8
  for click in 1 2 3; do
    start_recording
    click_label
    sleep 2
    stop_recording
    read -r first _ < <(loudness)
    [[ "$first" != -1 ]] || fail "$word, click $click: nothing was heard"
    ms=$(awk -v f="$first" -v r="$RECORD_START" -v c="$CLICKED" 'BEGIN { print int(r + f * 1000 - c) }')
    echo "$word, click $click: first sound after $ms ms"
    latencies+=("$ms")
  done
  echo "$word: $(voice_requests "$word") voice fetches for 3 clicks"
done
median=$(printf '%s\n' "${latencies[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
echo "click to first sound: median $median ms over ${#latencies[@]} clicks"

rss_start=$(rss_kb) peak_start=$(peak_kb)
copy_text "huge"
wait_for_request "/search?q=huge&" 5 >/dev/null || fail "no lookup of huge"
sleep 0.8
click_label
wait_for_request "/voice?audio=huge&" 5 >/dev/null || fail "no voice request for huge"
sleep 6
rss_huge=$(rss_kb) peak_huge=$(peak_kb)
copy_text "after"
wait_for_request "/search?q=after&" 5 >/dev/null || fail "no lookup of after"
sleep 2
echo "resident memory: $rss_start kB before the 100 MB voice answer, $rss_huge kB 6 s after" \
  "the click, $(rss_kb) kB after the next copy; peak resident memory $peak_start kB before," \
  "$peak_huge kB after"
close_with_escape "$wid"
