# Sourced after xvfb.sh and wm.sh by the tests of the update area's web view: a site whose
# update page announces a newer version, so "update" opens the area and its view loads
# $web/share/f/9.html (a page that tells the server every key it receives, until a test
# writes another); and the keyboard checks of a page embedded in the window.

# Creates the site in $web and starts the fixture server on it.
start_update_site() {
  local server=$1
  web=$(mktemp -d)
  mkdir -p "$web/pan" "$web/share/f"
  printf 'ok' >"$web/index.html"
  printf '【number】v1.1【/number】【paper】notes【/paper】【website】http://127.0.0.1:%s/pan/abc【/website】' \
    "$E2E_PORT" | iconv -f UTF-8 -t CP936 >"$web/update-info"
  printf '<iframe src="f/9.html" frameborder="0"></iframe>' >"$web/pan/abc"
  cat >"$web/share/f/9.html" <<'HTML'
<html><body style="margin:0"><div style="height:100vh;background:#cde">page</div><script>
document.addEventListener('keydown', e => { new Image().src = '/key?' + e.key; });
</script></body></html>
HTML
  start_server "$server" "$web"
  export QTWEBENGINE_DISABLE_SANDBOX=1
  # Closing a web view deletes an object of Qt WebEngine's through a base of another size,
  # inside libQt6WebEngineCore; under AddressSanitizer that would end the helper there.
  export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0
}

# Starts the program; sets APP_PID and wid once its window is up (framed, under a manager)
# and the connectivity check is done.
launch() {
  start_program "$program"
  if [[ -n "${WM_PID:-}" ]]; then
    wait_for_frame "$wid" || fail "$TEST_WM did not frame the window"
  fi
  sleep 0.5
}

requests() { awk -v p="$1" 'index($3, p) == 1' "$SERVER_LOG" | wc -l; }

# Clicks at client point ($1,$2) of the main window.
click_at() {
  read_geometry "$wid"
  move_pointer $((CX + $1)) $((CY + $2))
  xdotool click 1
}

# Chooses "update" and waits up to 20 s until the view has asked for its page for the $1-th
# time.
open_update_area() {
  choose 20 1  # about > update
  wait_until "the update area's page was not loaded" "(( \$(requests /share/f/9.html) >= $1 ))" 20
  sleep 0.5
}

# Client points of the web page and of the transcription pane, the update area being open
# (the menu bar is the client height less the designed 64 or 302).
page_point() { read_geometry "$wid"; PX=100 PY=$((CH - 302 + 270)); }
pane_point() { read_geometry "$wid"; QX=100 QY=$((CH - 302 + 44)); }

# The text of the pane at client point ($1,$2), read as xvfb.sh's read_pane does (click,
# select all, the primary selection) but from the window's real position: xdotool's counts a
# window manager's frame twice.
pane_text() {
  click_at "$1" "$2"
  xdotool key --clearmodifiers ctrl+a
  sleep 0.2
  xclip -o -selection primary 2>/dev/null
}

# A click into the page gives it the keyboard; Esc there closes the window (exit code 0).
check_escape_from_page() {
  page_point
  click_at $PX $PY
  sleep 0.3
  xdotool key a
  wait_until "the page did not get the keys after a click into it" '(($(requests /key?a) >= 1))'
  xdotool key Escape
  wait_for_exit "$APP_PID" 10 || fail "Esc in the web page did not end the program"
  ((EXIT_CODE == 0)) || fail "exit code $EXIT_CODE after Esc in the page"
  APP_PID=
}

# After a click into the page, a click in a pane takes the keyboard back, also right after
# the first click (before Qt has noticed the focus is gone); Esc from the pane closes the
# window as before.
check_keys_come_back() {
  page_point
  pane_point
  xdotool mousemove --sync $((CX + PX)) $((CY + PY)) click 1 \
    mousemove --sync $((CX + QX)) $((CY + QY)) click 1
  sleep 0.3
  xdotool type x
  click_at $PX $PY
  sleep 0.5
  click_at $QX $QY
  sleep 0.3
  xdotool type y
  sleep 0.3
  (($(requests /key?x) + $(requests /key?y) == 0)) || fail "keys typed after a click in the pane went to the page"
  local pane
  pane=$(pane_text $QX $QY)
  [[ "$pane" == xy ]] || fail "the pane holds $(printf %q "$pane") after typing x and y into it"
  click_at $QX $QY
  xdotool key Escape
  wait_for_exit "$APP_PID" 10 || fail "Esc in a pane after a click in the page did not end the program"
  ((EXIT_CODE == 0)) || fail "exit code $EXIT_CODE after Esc in the pane"
  APP_PID=
}
