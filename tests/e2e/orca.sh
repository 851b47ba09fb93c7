# Sourced after xvfb.sh (and a window manager) by the tests that listen to a real screen
# reader: Orca on the test's session bus, speaking through a speech-dispatcher of the test's
# own whose one output module writes each text it is given to speak, one line each, to a
# file instead of a sound card. Every wait here is bounded.
#   start_orca       starts Orca (and, through it, speech-dispatcher); ORCA_DIR holds its files
#   spoken_since N   prints what was spoken after the first N lines of the speech log
#   spoken_lines     how many lines the speech log has now
#   wait_spoken TEXT N SECONDS
#                    waits until a line after the first N holds TEXT; false if none came
# The tests skip (77) where orca or speech-dispatcher is missing (scripts/install-deps).

require_orca() {
  local c
  for c in orca speech-dispatcher /usr/lib/speech-dispatcher-modules/sd_generic \
    /usr/libexec/at-spi-bus-launcher; do
    command -v "$c" >/dev/null || [[ -x "$c" ]] ||
      { echo "SKIP: $c is not installed (scripts/install-deps)"; exit 77; }
  done
}

start_orca() {
  ORCA_DIR=$(mktemp -d)
  SPEECH_LOG=$ORCA_DIR/spoken
  : >"$SPEECH_LOG"
  mkdir -p "$ORCA_DIR/config/speech-dispatcher/modules" "$ORCA_DIR/runtime" "$ORCA_DIR/data"
  chmod 700 "$ORCA_DIR/runtime"
  # The module's command gets the text in $DATA, its single quotes escaped for the shell.
  cat >"$ORCA_DIR/config/speech-dispatcher/modules/recorder.conf" <<CONF
GenericExecuteSynth "echo \'\$DATA\' >>$SPEECH_LOG"
AddVoice "en" "MALE1" "en"
GenericLanguage "en" "en" "utf-8"
CONF
  cat >"$ORCA_DIR/config/speech-dispatcher/speechd.conf" <<CONF
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultLanguage "en"
# Output modules open a sound device even when their command plays nothing: ALSA's null one.
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogDir "$ORCA_DIR"
LogLevel 4
CONF
  # Orca speaks its own start ("Screen reader on."); once that is in the log, it listens.
  env HOME="$ORCA_DIR" XDG_CONFIG_HOME="$ORCA_DIR/config" XDG_DATA_HOME="$ORCA_DIR/data" \
    XDG_RUNTIME_DIR="$ORCA_DIR/runtime" \
    orca --replace --debug-file="$ORCA_DIR/orca-debug.txt" >"$ORCA_DIR/orca.log" 2>&1 &
  ORCA_PID=$!
  trap 'kill "${ORCA_PID:-}" "${WM_PID:-}" 2>/dev/null; stop_all; stop_speechd' EXIT
  for ((i = 0; i < 200; i++)); do
    [[ -s "$SPEECH_LOG" ]] && { sleep 1; return 0; }
    sleep 0.1
  done
  cat "$ORCA_DIR/orca.log" "$ORCA_DIR/speech-dispatcher.log" >&2
  fail "Orca said nothing at its start"
}

# speech-dispatcher was started by Orca's speech client and outlives it: it is ended by the
# process id it wrote into the test's own runtime directory.
stop_speechd() {
  local f
  for f in "${ORCA_DIR:-/nonexistent}"/runtime/speech-dispatcher/pid/*.pid; do
    [[ -f "$f" ]] && kill "$(cat "$f")" 2>/dev/null
  done
  return 0
}

spoken_lines() { wc -l <"$SPEECH_LOG"; }
spoken_since() { tail -n +$(($1 + 1)) "$SPEECH_LOG"; }

wait_spoken() {
  local text=$1 skip=$2 seconds=$3
  for ((i = 0; i < seconds * 10; i++)); do
    spoken_since "$skip" | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}
