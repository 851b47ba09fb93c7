#!/usr/bin/env bash
# Deleting rows of a 10,000-row word list from the keyboard (Ctrl+A or every other row
# picked, then Delete), on one private Xvfb display: without accessibility, with AT-SPI on and a listener that asks about
# every event as a screen reader does (bench/atspi_listener.py), and with the real Orca
# listening (its speech to a log, as in tests/e2e/orca.sh). Prints the benchmark's lines:
# the time of the Delete key's handling and the GUI thread's longest stall after it.
#   bench/wordlist_delete.sh [BUILD_DIR]
set -uo pipefail
build=${1:-build/bench}
here=$(cd "$(dirname "$0")" && pwd)
bench=("$build/bench/tellavox_bench_wordlist" --benchmark_filter=DeleteRows)
source "$here/../tests/e2e/xvfb.sh"
source "$here/../tests/e2e/orca.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb

echo "== without accessibility"
env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY=0 "${bench[@]}"

echo "== AT-SPI, a listener asking about every event"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
out=$(mktemp)
/usr/bin/python3 "$here/atspi_listener.py" >"$out" 2>&1 &
LISTENER_PID=$!
trap 'kill "$LISTENER_PID" 2>/dev/null; stop_all' EXIT
for ((i = 0; i < 100; i++)); do grep -q listening "$out" && break; sleep 0.1; done
grep -q listening "$out" || fail "the listener did not start: $(cat "$out")"
"${bench[@]}"
kill "$LISTENER_PID"
for ((i = 0; i < 50; i++)); do grep -q heard "$out" && break; sleep 0.1; done
grep heard "$out"

echo "== Orca"
require_orca
start_orca
"${bench[@]}"
