#!/usr/bin/env bash
# The window as a screen reader and a keyboard user meet it, under openbox with AT-SPI on a
# private session bus: both panes named apart, the grey note in the transcription pane's
# description, nothing below the window's edge reported as showing, the focus at the start
# on the visible transcription pane, F10 opening the first menu and the Menu key the pane's
# context menu, Esc leaving menus before it closes the window. Then with the system font
# at 16 and 20 pt (a qt6ct configuration), also scaled by 1.25 and 2: every character of the
# transcription lies inside the pane's rectangle on the screen, every character of both
# results is inside its pane or comes into it as the mouse wheel turns, and the copied
# word's ink lies inside its label.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wm.sh"
probe=(/usr/bin/python3 "$(dirname "$0")/atspi_probe.py")
for c in dbus-daemon /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
  command -v "$c" >/dev/null || { echo "SKIP: $c is not installed (scripts/install-deps)"; exit 77; }
done
/usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
  { echo "SKIP: python3-pyatspi is not installed (scripts/install-deps)"; exit 77; }

start_xvfb
start_wm
# The accessibility bus and its registry are started on demand on the session bus that
# start_xvfb started.
work=$(mktemp -d)
trap 'kill "$WM_PID" 2>/dev/null; stop_all; rm -rf "$work"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

cp "$fixtures"/* "$work/"
# A page the dictionary serves for a word it has nothing for.
printf '<html><div class="trans-container"><ul></ul></div></html>' >"$work/search-qwzx9.html"
# tomato's page in the default page's shape: its meaning is wider than the pane at 20 pt.
sed 's/hello - /tomato - /; s/\[həˈləʊ\]/[təˈmɑːtəʊ]/; s/\[hɛˈloʊ\]/[təˈmeɪtoʊ]/;
     s/int\. 喂；哈罗/n. 番茄，西红柿/; s|<li>n\. 表示问候</li>||' "$fixtures/search.html" \
  >"$work/search-tomato.html"
start_server "$server" "$work"

start_program "$program"
wait_for_frame "$wid" || fail "openbox did not frame the window"
"${probe[@]}" "$APP_PID" start || fail "at the start"
# The note is announced as it changes, and stays in the pane's description.
"${probe[@]}" "$APP_PID" announced "查无结果" >"$work/listen" 2>&1 &
LISTEN_PID=$!
for ((i = 0; i < 100; i++)); do grep -q listening "$work/listen" && break; sleep 0.1; done
grep -q listening "$work/listen" || fail "the AT-SPI listener did not start: $(cat "$work/listen")"
# Not a word of letters: no synthesised proposal takes the note's place.
copy_text qwzx9
wait_for_request "/search?q=qwzx9&" 5 >/dev/null || fail "qwzx9 was not looked up"
wait "$LISTEN_PID" || fail "the note was not announced: $(cat "$work/listen")"
"${probe[@]}" "$APP_PID" note "查无结果" || fail "the note is not in the accessibility tree"
xdotool windowfocus --sync "$wid" key F10
"${probe[@]}" "$APP_PID" menu || fail "F10 did not open the first menu"
# Esc leaves the menu first; the next one closes the window.
xdotool key Escape
sleep 0.3
kill -0 "$APP_PID" || fail "Esc in the menu closed the window"
xdotool key Escape
sleep 0.3
kill -0 "$APP_PID" || fail "Esc in the menu bar closed the window"
# The Menu key opens the focused pane's context menu.
before=$(windows)
xdotool key Menu
for ((i = 0; i < 30; i++)); do (($(windows) > before)) && break; sleep 0.1; done
(($(windows) > before)) || fail "the Menu key opened no context menu"
xdotool key Escape
sleep 0.3
kill -0 "$APP_PID" || fail "Esc in the context menu closed the window"
close_with_escape "$wid"

# Large system fonts (a qt6ct configuration), also with the whole window scaled: every
# character of the transcription lies inside its pane on the screen, and the window keeps
# its width. 16 pt is 21 px at 96 dpi: lower characters would mean the setting did not take.
mkdir -p "$work/config/qt6ct"
seen_widths=() seen_reach=() seen_ink=()
for setting in "16 1" "20 1" "20 1.25" "16 2"; do
  read -r points scale <<<"$setting"
  cat >"$work/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
style=Fusion
[Fonts]
general="WenQuanYi Micro Hei,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="WenQuanYi Micro Hei Mono,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
  start_program env XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORMTHEME=qt6ct \
    QT_SCALE_FACTOR="$scale" "$program"
  wait_for_frame "$wid" || fail "openbox did not frame the window at $points pt, scale $scale"
  seen=$(wc -l <"$SERVER_LOG")
  copy_text hello
  wait_for_request "/search?q=hello&" 5 "$seen" >/dev/null ||
    fail "hello was not looked up at $points pt, scale $scale"
  "${probe[@]}" "$APP_PID" extents "[həˈləʊ]" 21 || fail "at $points pt, scale $scale"
  # Letters that reach below the line: cut by the label's box before.
  copy_text "green tea"
  wait_for_request "/search?q=green%20tea&" 5 "$seen" >/dev/null ||
    fail "green tea was not looked up at $points pt, scale $scale"
  ink=$("${probe[@]}" "$APP_PID" label_ink "复制的文字：green tea" "$scale") ||
    fail "at $points pt, scale $scale: the word label"
  seen_ink+=("${points}pt/x$scale: ${ink#ink of * at }")
  # Every character of tomato's results in sight, or a turn of the wheel away.
  seen=$(wc -l <"$SERVER_LOG")
  copy_text tomato
  wait_for_request "/search?q=tomato&" 5 "$seen" >/dev/null ||
    fail "tomato was not looked up at $points pt, scale $scale"
  for pane in "音标:[təˈmɑːtəʊ]" "释义:n. 番茄，西红柿"; do
    reach=$("${probe[@]}" "$APP_PID" reach "${pane%%:*}" "${pane#*:}" "$scale") ||
      fail "at $points pt, scale $scale: $reach"
    seen_reach+=("${points}pt/x$scale ${pane%%:*} ${reach#out of reach: }")
  done
  read_geometry "$wid"
  expected=$(awk -v s="$scale" 'BEGIN { printf "%d", 395 * s + 0.5 }')
  ((CW >= expected - 1 && CW <= expected + 1)) ||
    fail "at $points pt, scale $scale the window is $CW wide, not $expected"
  seen_widths+=("${points}pt/x$scale: ${CW}px wide")
  close_with_escape "$wid"
done
echo "PASS (${seen_widths[*]}; out of reach: ${seen_reach[*]}; word label: ${seen_ink[*]})"
