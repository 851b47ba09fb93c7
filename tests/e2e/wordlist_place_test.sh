#!/usr/bin/env bash
# Where the word list opens under a real window manager (openbox on Xvfb, 1280×800), at
# scale 1 and 2: the main window stays above all others, so the list opens beside it, never
# under it, and whole on the screen. Before, openbox put it partly under the main window
# (the 单词 header and the first row's word hidden; at scale 2 whole rows).
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wm.sh"
start_xvfb
start_wm
start_server "$server" "$fixtures"
export XDG_DATA_HOME=$(mktemp -d)

# The window's outer rectangle on the screen, "left top right bottom" (inclusive): the
# window manager's frame window around it (its ancestor just below the root).
outer() {
  local id=$1 tree parent root i
  for ((i = 0; i < 10; i++)); do
    tree=$(xwininfo -tree -id "$id")
    parent=$(awk '/Parent window id:/ {print $4}' <<<"$tree")
    root=$(awk '/Root window id:/ {print $4}' <<<"$tree")
    [[ -z "$parent" || "$parent" == "$root" ]] && break
    id=$parent
  done
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, x + w - 1, y + h - 1}'
}

for scale in 1 2; do
  start_program env QT_SCALE_FACTOR=$scale "$program"
  wait_for_frame "$wid" || fail "openbox did not frame the main window (scale $scale)"
  xdotool windowfocus --sync "$wid" key F10
  sleep 0.3
  xdotool key w
  list=$(wait_for_window "生词表 — TELLAVOX" 10) || fail "F10, W opened no word list (scale $scale)"
  wait_for_frame "$list" || fail "openbox did not frame the word list (scale $scale)"
  # The list may still move once it is framed: the rectangle it keeps (the same for 0.3 s).
  now=$(outer "$list") same=0
  for ((i = 0; i < 50 && same < 3; i++)); do
    sleep 0.1
    if [[ "$(outer "$list")" == "$now" ]]; then
      same=$((same + 1))
    else
      now=$(outer "$list") same=0
    fi
  done
  read -r ml mt mr mb < <(outer "$wid")
  read -r ll lt lr lb <<<"$now"
  echo "scale $scale: main window $ml,$mt-$mr,$mb; word list $ll,$lt-$lr,$lb"
  ((lr < ml || ll > mr || lb < mt || lt > mb)) ||
    fail "at scale $scale the main window ($ml,$mt-$mr,$mb) covers the word list ($ll,$lt-$lr,$lb)"
  ((ll >= 0 && lt >= 0 && lr < 1280 && lb < 800)) ||
    fail "at scale $scale the word list ($ll,$lt-$lr,$lb) is not whole on the screen"
  # Tall enough for its header and a few rows.
  ((lb - lt >= 100 * scale)) || fail "at scale $scale the word list is only $((lb - lt)) high"
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null
  APP_PID=
done
echo "PASS"
