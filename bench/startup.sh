#!/usr/bin/env bash
# Start-up cost of TELLAVOX beside the floor (a bare Qt window with one QScintilla pane), in
# the same run under one private Xvfb display: time until the window is mapped and resident
# memory once it is up. TELLAVOX runs as its loopback build, its connectivity test answered
# by the fixture server, so no outside network is involved.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build/bench}
runs=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
export QT_QPA_PLATFORM=xcb
"$build/bench/startup_probe" "$runs" FLOOR "$build/bench/floor_window"
"$build/bench/startup_probe" "$runs" TELLAVOX "$build/tests/e2e/tellavox_loopback"
"$build/bench/startup_probe" "$runs" FLOOR "$build/bench/floor_window"
