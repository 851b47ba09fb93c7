# Sourced by the end-to-end tests: a private Xvfb display for one test, stopped on exit.
# Every wait here is bounded.

# The loopback build's server port (the build's TELLAVOX_E2E_PORT, handed in by ctest).
E2E_PORT=${E2E_PORT:-18931}
# How many times longer the waits for windows and pages are: more than 1 in sanitizer builds
# (handed in by ctest), where the web engine and the window start several times slower.
E2E_SLOW=${E2E_SLOW:-1}
# The user's own settings (selection mode, …) never reach the program under test.
export XDG_CONFIG_HOME=$(mktemp -d)

start_xvfb() {
  # -noreset: by default the server resets when its last client leaves, and a client that
  # connects during that reset (the program right after the check below, or after a helper
  # such as xdotool) can be turned away on a loaded machine. A display whose server has just gone
  # away can be handed out again while its socket is still being taken down, and then nobody
  # can connect to it: such a server is replaced, at most three times.
  local fifo n attempt
  for ((attempt = 0; attempt < 3; attempt++)); do
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    if ! read -r -t 10 n <"$fifo"; then
      echo "FAIL: Xvfb did not start" >&2
      rm -f "$fifo"
      exit 1
    fi
    rm -f "$fifo"
    for ((i = 0; i < 20; i++)); do
      xdpyinfo -display ":$n" >/dev/null 2>&1 && break 2
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
  done
  ((attempt < 3)) || { echo "FAIL: no Xvfb display could be reached" >&2; exit 1; }
  export DISPLAY=":$n"
  trap stop_all EXIT
  start_session_bus
}

# A session bus of the test's own, as a desktop session has. Without one, libdbus starts a bus
# itself (dbus-launch, forked from a thread of the program or its web view helper), and under
# AddressSanitizer that fork can hang for good on an allocator lock another thread held. Where
# dbus-daemon is missing, an address nobody listens on keeps libdbus from trying.
start_session_bus() {
  [[ -n "${TEST_BUS_PID:-}" ]] && return 0
  local out
  out=$(mktemp -d)
  if command -v dbus-daemon >/dev/null &&
    dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 \
      3>"$out/address" 4>"$out/pid" 2>/dev/null; then
    TEST_BUS_PID=$(cat "$out/pid")
    export DBUS_SESSION_BUS_ADDRESS=$(cat "$out/address")
  else
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$out/no-bus"
  fi
  rm -rf "$out"
}

stop_all() {
  [[ -n "${APP_PID:-}" ]] && kill "$APP_PID" 2>/dev/null
  [[ -n "${CLIP_PID:-}" ]] && kill "$CLIP_PID" 2>/dev/null
  [[ -n "${SERVER_PID:-}" ]] && kill "$SERVER_PID" 2>/dev/null
  [[ -n "${XVFB_PID:-}" ]] && kill "$XVFB_PID" 2>/dev/null
  [[ -n "${TEST_BUS_PID:-}" ]] && kill "$TEST_BUS_PID" 2>/dev/null
  wait 2>/dev/null
}

# Prints the id of the visible window with this exact title, waiting up to $2 seconds.
wait_for_window() {
  local title=$1 seconds=${2:-15} id
  for ((i = 0; i < seconds * E2E_SLOW * 10; i++)); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end; sets EXIT_CODE (or fails).
wait_for_exit() {
  local pid=$1 seconds=${2:-10}
  for ((i = 0; i < seconds * 10; i++)); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      EXIT_CODE=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts the fixture server on the loopback build's port; its request log is $SERVER_LOG.
start_server() {
  local server=$1 fixtures=$2
  SERVER_LOG=$(mktemp)
  local out
  out=$(mktemp)
  "$server" "$E2E_PORT" "$fixtures" "$SERVER_LOG" 110 >"$out" 2>&1 &
  SERVER_PID=$!
  for ((i = 0; i < 50; i++)); do
    grep -q listening "$out" && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$out" >&2
  fail "the fixture server did not start"
}

# Waits up to $2 seconds for a request whose target starts with $1, among the requests after
# the first $3 of the log (default: all); prints its log line.
wait_for_request() {
  local prefix=$1 seconds=${2:-10} skip=${3:-0} line
  for ((i = 0; i < seconds * 20; i++)); do
    line=$(awk -v p="$prefix" -v n="$skip" 'NR > n && index($3, p) == 1' "$SERVER_LOG" | tail -n 1)
    [[ -n "$line" ]] && { echo "$line"; return 0; }
    sleep 0.05
  done
  return 1
}

# Starts "$@" (the program, or env and the program); sets APP_PID, and wid once its window is
# up and this instance's connectivity check has reached the server.
start_program() {
  local seen attempt code
  seen=$(wc -l <"$SERVER_LOG")
  # A program that could not even open its window on the test display (it ends at once with
  # exit code 255, before any request) is started once more, when the display answers now.
  for attempt in 1 2; do
    "$@" &
    APP_PID=$!
    wid=$(wait_for_window TELLAVOX 15) && break
    kill -0 "$APP_PID" 2>/dev/null && fail "no window appeared"
    wait "$APP_PID"
    code=$?
    APP_PID=
    ((attempt == 1 && code == 255)) && xdpyinfo >/dev/null 2>&1 ||
      fail "no window appeared (the program ended with exit code $code)"
    echo "the program could not open its window on $DISPLAY; starting it once more" >&2
  done
  wait_for_request / 20 "$seen" >/dev/null || fail "no connectivity check"
}

# Puts $1 on the clipboard the way a user's copy does; the owner stays until the next copy.
copy_text() {
  [[ -n "${CLIP_PID:-}" ]] && kill "$CLIP_PID" 2>/dev/null
  printf '%s' "$1" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
  CLIP_PID=$!
}

# Makes the test's own clipboard owner (X11_TEST_OWNER, handed in by ctest) the clipboard's
# owner with the offer "$@" (TARGET TYPE VALUE ...); it stays until the next copy (or 30 s).
offer() {
  [[ -n "${CLIP_PID:-}" ]] && kill "$CLIP_PID" 2>/dev/null
  local out
  out=$(mktemp)
  "${X11_TEST_OWNER:?the test clipboard owner is handed in by ctest}" offer 30 0 "$@" >"$out" 2>&1 &
  CLIP_PID=$!
  for ((i = 0; i < 50; i++)); do grep -q owner "$out" && return 0; sleep 0.1; done
  fail "the test owner did not take the clipboard"
}

# Moves the pointer to screen point ($1,$2) and waits until it is there. xdotool's own --sync
# waits for a motion that never comes when the pointer is already at that point (for seconds),
# so such a move is left out.
move_pointer() {
  local at
  at=$(xdotool getmouselocation 2>/dev/null | awk '{print $1, $2}')
  [[ "$at" == "x:$1 y:$2" ]] || xdotool mousemove --sync "$1" "$2"
}

# Prints the text of the pane at window-relative client point ($2,$3) of window $1, read the
# way a user would: a click, select all (which fills the primary selection, not the
# clipboard), then the primary selection.
read_pane() {
  local wid=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local menu=$((HEIGHT - 64))  # the client area below the menu bar is 64 high
  xdotool windowfocus --sync "$wid"
  move_pointer $((X + x)) $((Y + menu + y))
  xdotool click 1
  xdotool key --clearmodifiers ctrl+a
  sleep 0.2
  xclip -o -selection primary 2>/dev/null
}

# Waits up to $5 seconds (default 5) for the pane at window-relative client point ($2,$3) of
# window $1 to hold exactly $4, reading it as read_pane does; prints what it held last (a
# line break at its end kept) and fails when that is not $4.
wait_for_pane() {
  local wid=$1 x=$2 y=$3 want=$4 seconds=${5:-5} text start=$SECONDS
  while :; do
    text=$(read_pane "$wid" "$x" "$y"; echo x)
    text=${text%x}
    [[ "$text" == "$want" ]] && break
    ((SECONDS - start < seconds * E2E_SLOW)) || break
    sleep 0.1
  done
  printf '%s' "$text"
  [[ "$text" == "$want" ]]
}

# Presses Esc in window $1 and expects the program to end with exit code 0 within 10 s.
close_with_escape() {
  xdotool windowfocus --sync "$1" key Escape
  wait_for_exit "$APP_PID" 10 || fail "Esc did not end the program"
  [[ $EXIT_CODE -eq 0 ]] || fail "exit code $EXIT_CODE after Esc"
  APP_PID=
}

# Pings window $1 for $2 ms the way a window manager does; prints the longest answer time in
# ms (an unanswered ping counts with the time it waited).
ping_window() {
  local out
  out=$("${WM_PING:?the ping tool is handed in by ctest}" "$1" "$2" 100) || return 1
  out=${out#max_ms=}
  echo "${out%% *}"
}

# Sets CX CY CW CH (the client window on the screen) and L R T B (the frame's extents) of
# window $1.
read_geometry() {
  local info
  info=$(xwininfo -id "$1")
  CX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
  CY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
  CW=$(awk '/Width:/ {print $2}' <<<"$info")
  CH=$(awk '/Height:/ {print $2}' <<<"$info")
  read -r L R T B < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
  L=${L:-0} R=${R:-0} T=${T:-0} B=${B:-0}
}

# Chooses item $2 (1-based) of the menu whose title starts $1 pixels from the left of window
# $wid (process APP_PID), its position read now.
windows() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l; }
choose() {
  local before CX CY CW CH L R T B
  before=$(windows)
  read_geometry "$wid"
  # No --sync: it waits for a movement that never comes when the pointer is already there.
  xdotool mousemove $((CX + $1)) $((CY + 10))
  sleep 0.1
  xdotool click 1
  # The keys go to the menu only once its popup is up.
  for ((i = 0; i < 50; i++)); do
    (($(windows) > before)) && break
    sleep 0.1
  done
  sleep 0.1
  for ((k = 0; k < $2; k++)); do xdotool key Down; done
  xdotool key Return
}

# Opens the transcription pane's context menu of window $wid (process APP_PID) and chooses
# its entry $1 (1-based).
choose_in_pane_menu() {
  local before
  before=$(windows)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  move_pointer $((X + 100)) $((Y + HEIGHT - 64 + 44))
  xdotool click 3
  for ((i = 0; i < 50; i++)); do (($(windows) > before)) && break; sleep 0.1; done
  (($(windows) > before)) || fail "no context menu opened"
  sleep 0.2
  for ((k = 0; k < $1; k++)); do xdotool key Down; done
  xdotool key Return
}

# Chooses 重启软件 (item 2 of the menu $1 pixels from the window's left) and expects the
# running instance to end with 0 within $2 s and a new one to show its window within 10 s;
# APP_PID becomes the new instance (ended with the others on exit). Fails when no new one came.
restart_from_menu() {
  local old=$APP_PID new=
  choose "$1" 2
  wait_for_exit "$old" "$2" || fail "the old instance still runs after the restart"
  [[ $EXIT_CODE -eq 0 ]] || fail "the old instance ended with $EXIT_CODE"
  APP_PID=
  for ((i = 0; i < 100; i++)); do
    new=$(xdotool search --onlyvisible --name '^TELLAVOX$' getwindowpid 2>/dev/null | head -n 1)
    [[ -n "$new" && "$new" != "$old" ]] && break
    sleep 0.1
  done
  [[ -n "$new" && "$new" != "$old" ]] || return 1
  APP_PID=$new
}

# Prints a digest of the word label's pixels in window $1 (the label is the 384×24 strip at
# the left top of the client area), so a test can tell whether it changed.
label_digest() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window "$1" -crop "384x24+8+$((HEIGHT - 64))" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
