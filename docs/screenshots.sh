#!/usr/bin/env bash
# Takes the README's screenshots of the loopback build under Xvfb, against the end-to-end
# tests' fixture dictionary: after copying "hello", after a copy the dictionary has
# nothing for, the latter under a dark theme (qt6ct's "darker" colours), where the note and the
# caret take the theme's colours, and (against the accents test's fixtures) the two proposals:
# "ice cream" word by word and a synthesised word; and the tray icon's menu in xfce4-panel's
# notification area. Run from a configured default build:
#   bash docs/screenshots.sh build/default
set -u
build=${1:-build/default}
here=$(cd "$(dirname "$0")" && pwd)
# The panel's layout, read by its settings daemon, which the session bus starts: set before
# the bus is.
panel=$(mktemp -d)
export XDG_CONFIG_HOME=$panel
source "$here/../tests/e2e/xvfb.sh"
source "$here/../tests/e2e/wm.sh"
E2E_PORT=$(sed -n 's/^TELLAVOX_E2E_PORT:STRING=//p' "$build/CMakeCache.txt")
start_xvfb
fixtures=$(mktemp -d)
cp "$here"/../tests/e2e/fixtures/* "$fixtures/"
# A copy that is no word of letters, so that no synthesised proposal takes the note's place.
printf '<html><div class="trans-container"><ul></ul></div></html>' >"$fixtures/search-qwzx9.html"
start_server "$build/tests/e2e/e2e_server" "$fixtures"
"$build/tests/e2e/tellavox_loopback" &
APP_PID=$!
wid=$(wait_for_window TELLAVOX 15) || fail "no window appeared"
wait_for_request "/" 20 >/dev/null || fail "no connectivity check"

# Copies $1, waits for its lookup (query value $3, default $1) and $4 seconds more (default 1),
# then takes the window into $2.
shoot() {
  local seen
  seen=$(wc -l <"$SERVER_LOG")
  copy_text "$1"
  wait_for_request "/search?q=${3:-$1}&" 5 "$seen" >/dev/null || fail "no lookup of $1"
  sleep "${4:-1}"
  import -window "$wid" "$here/$2"
}
shoot hello screenshot.png
shoot qwzx9 screenshot-found-nothing.png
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
shoot qwzx9 screenshot-dark.png
kill "$APP_PID" "$SERVER_PID"
wait "$APP_PID" "$SERVER_PID" 2>/dev/null
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures-accents"
start_program "$build/tests/e2e/tellavox_loopback"
# The proposals come after the word requests and the synthesiser's first load.
shoot "ice cream" screenshot-word-by-word.png "ice%20cream" 2
shoot zorbulate screenshot-synthesised.png zorbulate 3
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null

# The tray menu, opened by a right click on the icon in a top panel, over a desktop colour.
start_wm
xsetroot -solid "#4a6f8a"
mkdir -p "$panel/xfce4/xfconf/xfce-perchannel-xml"
sed -n '/^<?xml/,/^<\/channel>/p' "$here/../tests/e2e/tray_test.sh" \
  >"$panel/xfce4/xfconf/xfce-perchannel-xml/xfce4-panel.xml"
xfce4-panel >/dev/null 2>&1 &
PANEL_PID=$!
trap 'kill "$PANEL_PID" "${WM_PID:-}" 2>/dev/null; stop_all' EXIT
sleep 3
start_program "$build/tests/e2e/tellavox_loopback"
move_pointer 16 16
xdotool click 3
sleep 1.5
import -window root -crop 240x160+0+0 "$here/screenshot-tray-menu.png"
xdotool key Escape
echo "written: $here/screenshot{,-found-nothing,-dark,-word-by-word,-synthesised,-tray-menu}.png"
rm -r "$fixtures" "$panel"
