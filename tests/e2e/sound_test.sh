#!/usr/bin/env bash
# Hearing the word end to end, with a PulseAudio server the test starts (a null sink, its
# monitor recorded) and an MP3 the test makes (espeak-ng, then lame): the transcription
# pane's 朗读 美 asks the dictionary once, for type=2, and its recording is heard for about
# its length; a click on the word label asks for type=1, and where the dictionary answers 404
# the synthesiser is heard all the same; with no sound server the note appears (the kept
# recording of type=2 is not fetched again); a paragraph is not fetched; and the window
# answers _NET_WM_PING within 500 ms throughout.
set -u
program=$1 server=$2 fixtures=$3
here=$(dirname "$0")
source "$here/xvfb.sh"
source "$here/pulse.sh"
source "$here/net_faults.sh"  # start_ping, check_ping
start_xvfb
trap stop_sound_test EXIT
start_pulse

web=$(mktemp -d)
cp "$fixtures"/* "$web"/
espeak-ng -v en-us -w "$web/voice.wav" "hello, this is how the word sounds" ||
  fail "espeak-ng made no WAV"
lame --quiet "$web/voice.wav" "$web/recording.mp3" || fail "lame made no MP3"
seconds=$(wav_seconds "$web/voice.wav")
cp "$web/recording.mp3" "$web/voice"  # what the server answers to /voice?…
start_server "$server" "$web"
start_program "$program"

copy_text "hello"
wait_for_request "/search?q=hello&" 5 >/dev/null || fail "no lookup of hello"
sleep 0.5

voice_requests() { grep -c " /voice?" "$SERVER_LOG"; }
audio_libraries() { grep -oE "lib(pulse|mpg123|espeak)[^/]*\.so[.0-9]*" "/proc/$APP_PID/maps" | sort -u; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status"; }

# Nothing of the audio stack is loaded before the first play.
[[ -z "$(audio_libraries)" ]] || fail "audio libraries mapped before any play: $(audio_libraries)"
rss_before=$(rss_kb)

# Checks that what was recorded is loud for between $1 and $2 seconds ($3: what played).
expect_sound() {
  local first span
  read -r first span < <(loudness)
  awk -v s="$span" -v lo="$1" -v hi="$2" 'BEGIN { exit !(s >= lo && s <= hi) }' ||
    fail "$3: sound recorded for $span s (expected $1 to $2 s)"
  echo "$3: sound for $span s"
}

# 1. 朗读 美 (after the two copy entries): one request, type=2, and the recording is heard.
start_recording
start_ping 4000
choose_in_pane_menu 4
chosen=$(date +%s%3N)
wait_for_request "/voice?audio=hello&type=2" 5 >/dev/null ||
  fail "no voice request; the server saw: $(cat "$SERVER_LOG")"
sleep "$(awk -v s="$seconds" 'BEGIN { print s + 1.5 }')"
stop_recording
check_ping "while the recording played"
[[ $(voice_requests) -eq 1 ]] || fail "$(voice_requests) voice requests instead of 1"
expect_sound "$(awk -v s="$seconds" 'BEGIN { print 0.6 * s }')" \
  "$(awk -v s="$seconds" 'BEGIN { print s + 0.5 }')" "the recording of $seconds s"
audio_libraries | grep -q libmpg123 || fail "the decoder was not loaded for the play"
echo "resident memory: $rss_before kB before the first play, $(rss_kb) kB after; mapped since:" \
  $(audio_libraries)
read -r first _ < <(loudness)
echo "from the menu's choice to the first sound: $(awk -v f="$first" -v r="$RECORD_START" \
  -v c="$chosen" 'BEGIN { print int(r + f * 1000 - c) }') ms"

# 2. The dictionary has no recording (404): a click on the word label asks for the first
#    accent, and the synthesiser speaks instead.
rm "$web/voice"
start_recording
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 200)) $((Y + HEIGHT - 64 + 12))
sleep 0.1
xdotool click 1
wait_for_request "/voice?audio=hello&type=1" 5 >/dev/null || fail "the label's click asked for nothing"
sleep 3
stop_recording
expect_sound 0.2 3 "the synthesised word"
[[ $(voice_requests) -eq 2 ]] || fail "$(voice_requests) voice requests instead of 2"

# 3. No sound server: the note appears (grey text under the pane's first line), and nothing
#    else happens to the window.
cp "$web/recording.mp3" "$web/voice"
stop_pulse
note_pixels() {  # the grey pixels of the transcription pane, as the screen shows it
  local top
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  top=$((HEIGHT - 64 + 24))
  import -window "$wid" -crop "200x40+0+$top" -depth 8 txt:- 2>/dev/null |
    awk -F'[(),]' 'NR > 1 { r = $3 + 0; g = $4 + 0; b = $5 + 0;
      if (r > 64 && r < 224 && (r - g) ^ 2 < 256 && (g - b) ^ 2 < 256) n++ } END { print n + 0 }'
}
xdotool mousemove $((X + 300)) $((Y + HEIGHT - 64 + 44))  # away from the pane's tooltip
# The synthesised play's note of step 2 stays 4 s; the count starts once it has gone.
sleep "$(awk -v s="${E2E_SLOW:-1}" 'BEGIN { print 1.5 + s }')"
before=$(note_pixels)
start_ping 3000
choose_in_pane_menu 4
shown=
for ((i = 0; i < 20 * E2E_SLOW; i++)); do
  sleep 0.1
  after=$(note_pixels)
  ((after > before + 150)) && { shown=1; break; }
done
check_ping "while no sound could be played"
[[ -n "$shown" ]] || fail "no note appeared ($before grey pixels before, $after after)"
echo "the note: $before grey pixels in the pane before, $after after"
[[ $(voice_requests) -eq 2 ]] || fail "$(voice_requests) voice requests: the kept recording was fetched again"

# 4. A paragraph is not a word: a click on the label fetches nothing. (1.8 KB: a longer one
#    is looked up all the same, but the fixture server refuses its address unlogged.)
paragraph=$(for ((i = 0; i < 40; i++)); do printf 'the quick brown fox jumps over the lazy dog. '; done)
seen=$(wc -l <"$SERVER_LOG")
copy_text "$paragraph"
wait_for_request "/search?q=the" 5 "$seen" >/dev/null || fail "no lookup of the paragraph"
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 200)) $((Y + HEIGHT - 64 + 12))
sleep 0.1
xdotool click 1
sleep 1.5
[[ $(voice_requests) -eq 2 ]] || fail "the paragraph went into the voice address"
kill -0 "$APP_PID" || fail "the program ended"
close_with_escape "$wid"
