# Sourced by the sound tests: a private PulseAudio server with a null sink, started as the
# test's own user in a folder of its own, and a recorder of the sink's monitor. Every wait
# here is bounded. Needs xvfb.sh first (fail, stop_all).

PULSE_SINK=tellavox_e2e_sink
RECORD_RATE=16000

# Starts the server; exports PULSE_SERVER for the program and the tools.
start_pulse() {
  PULSE_DIR=$(mktemp -d)
  XDG_RUNTIME_DIR=$PULSE_DIR HOME=$PULSE_DIR pulseaudio --daemonize=no --exit-idle-time=-1 -n \
    --disallow-exit --log-target=stderr \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$PULSE_DIR/native" \
    --load="module-null-sink sink_name=$PULSE_SINK" >"$PULSE_DIR/log" 2>&1 &
  PULSE_PID=$!
  export PULSE_SERVER=unix:$PULSE_DIR/native
  for ((i = 0; i < 100; i++)); do
    timeout 2 pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$PULSE_DIR/log" >&2
  fail "the PulseAudio server did not start"
}

stop_pulse() {
  stop_recording
  [[ -n "${PULSE_PID:-}" ]] && kill "$PULSE_PID" 2>/dev/null && wait "$PULSE_PID" 2>/dev/null
  PULSE_PID=
}

stop_sound_test() {
  stop_pulse
  [[ -n "${PULSE_DIR:-}" ]] && rm -rf "$PULSE_DIR"
  stop_all
}

# Records the sink's monitor (mono, 16-bit, RECORD_RATE) into $RECORDING until stop_recording;
# RECORD_START is when its first bytes arrived (milliseconds since the epoch).
start_recording() {
  RECORDING=$(mktemp)
  parec -d "$PULSE_SINK.monitor" --format=s16le --rate=$RECORD_RATE --channels=1 --raw \
    --latency-msec=10 >"$RECORDING" 2>/dev/null &
  PAREC_PID=$!
  for ((i = 0; i < 500; i++)); do
    [[ -s "$RECORDING" ]] && { RECORD_START=$(date +%s%3N); return 0; }
    sleep 0.01
  done
  fail "the recorder got no samples"
}

stop_recording() {
  [[ -n "${PAREC_PID:-}" ]] && kill "$PAREC_PID" 2>/dev/null && wait "$PAREC_PID" 2>/dev/null
  PAREC_PID=
}

# Prints "<first loud second> <loud span in seconds>" of $RECORDING: the offset of its first
# 10 ms window whose RMS passes 1 % of full scale, and the time from it to the last such
# window; "-1 0" when none does.
loudness() {
  python3 - "$RECORDING" $RECORD_RATE <<'PY'
import math, struct, sys
data = open(sys.argv[1], "rb").read()
rate = int(sys.argv[2]); window = rate // 100
samples = struct.unpack("<%dh" % (len(data) // 2), data[: len(data) // 2 * 2])
loud = [i for i in range(len(samples) // window)
        if math.sqrt(sum(s * s for s in samples[i * window:(i + 1) * window]) / window) / 32768 > 0.01]
print("%.2f %.2f" % ((loud[0] / 100, (loud[-1] - loud[0] + 1) / 100) if loud else (-1, 0)))
PY
}

# The duration in seconds of the WAV file $1.
wav_seconds() {
  python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); print("%.2f" % (w.getnframes() / w.getframerate()))' "$1"
}
