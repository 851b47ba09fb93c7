#!/usr/bin/env bash
# Start-up cost of this build against another one (the commit before, built with the same
# TELLAVOX_E2E_PORT), under one private Xvfb display with no tray host: the programs start in
# turn, one run each per round, so load on the machine falls on all alike. Prints the medians
# over the rounds of the time until the window is mapped, the resident memory and the thread
# count once it is up; this build also runs with --paused, which must add no thread.
#   bench/startup_against.sh BASE_BUILD [BUILD_DIR] [ROUNDS]
set -euo pipefail
base=${1:?the other build directory}
build=${2:-build/bench}
rounds=${3:-15}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
export QT_QPA_PLATFORM=xcb
# Both programs read whole first: a file written just now is all in the page cache, and the
# kernel then maps more of its pages at each fault than of an older one, which counts as
# resident memory.
cat "$base/tests/e2e/tellavox_loopback" "$build/tests/e2e/tellavox_loopback" >/dev/null
out=$(mktemp -d)
for ((r = 0; r < rounds; r++)); do
  "$build/bench/startup_probe" 1 TELLAVOX "$base/tests/e2e/tellavox_loopback" >>"$out/base"
  "$build/bench/startup_probe" 1 TELLAVOX "$build/tests/e2e/tellavox_loopback" >>"$out/this"
  "$build/bench/startup_probe" 1 TELLAVOX "$build/tests/e2e/tellavox_loopback" --paused \
    >>"$out/paused"
done
# $1: the file of one-run lines; $2: the awk field after which the figure stands.
median() {
  awk -v key="$2" '{ for (i = 1; i < NF; i++) if ($i == key) print $(i + 2) }' "$1" | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
printf '%-8s %12s %10s %8s\n' "" "mapped ms" "RSS MB" threads
for run in base this paused; do
  printf '%-8s %12s %10s %8s\n' "$run" "$(median "$out/$run" mapped)" \
    "$(median "$out/$run" RSS)" "$(median "$out/$run" threads)"
done
rm -r "$out"
