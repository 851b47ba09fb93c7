#!/usr/bin/env bash
# Takes the README's screenshots of the loopback build under Xvfb, against the end-to-end
# tests' fixture dictionary: after copying "hello", and after copying a word the dictionary
# has nothing for; then the latter under a dark theme (qt6ct's "darker" colours), where the
# note and the caret take the theme's colours. Run from a configured default build:
#   bash docs/screenshots.sh build/default
set -u
build=${1:-build/default}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
E2E_PORT=$(sed -n 's/^TELLAVOX_E2E_PORT:STRING=//p' "$build/CMakeCache.txt")
start_xvfb
fixtures=$(mktemp -d)
cp "$here"/../tests/e2e/fixtures/* "$fixtures/"
printf '<html><div class="trans-container"><ul></ul></div></html>' >"$fixtures/search-qwzx.html"
start_server "$build/tests/e2e/e2e_server" "$fixtures"
"$build/tests/e2e/tellavox_loopback" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"

shoot() {
  local seen
  seen=$(wc -l <"$SERVER_LOG")
  copy_text "$1"
  wait_for_request "/search?q=$1&" 5 "$seen" >/dev/null || fail "no lookup of $1"
  sleep 1
  import -window "$wid" "$here/$2"
}
shoot hello screenshot.png
shoot qwzx screenshot-found-nothing.png
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null

mkdir -p "$fixtures/config/qt6ct"
cat >"$fixtures/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
style=Fusion
custom_palette=true
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
CONF
seen=$(wc -l <"$SERVER_LOG")
XDG_CONFIG_HOME="$fixtures/config" QT_QPA_PLATFORMTHEME=qt6ct "$build/tests/e2e/tellavox_loopback" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no dark window appeared"
wait_for_request "/" 20 "$seen" >/dev/null || fail "no connectivity check for the dark window"
# The keys are in the transcription pane, so its caret shows beside the note.
shoot qwzx screenshot-dark.png
echo "written: $here/screenshot.png $here/screenshot-found-nothing.png $here/screenshot-dark.png"
rm -r "$fixtures"
