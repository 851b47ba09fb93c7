#!/usr/bin/env bash
# The window as a native Wayland client (the user set QT_QPA_PLATFORM=wayland) under KDE's
# compositor (kwin_wayland, virtual output): KWin holds it neither resizable nor maximizable,
# and a resize asked for from outside (a KWin script, as a user's rule or binding asks)
# leaves its size. KWin is asked through its scripting interface on its private session bus;
# what a script prints goes to KWin's log.
set -u
program=$1 server=$2 fixtures=$3
source "$(dirname "$0")/wayland.sh"
require_commands kwin_wayland setpriv dbus-run-session gdbus
make_runtime_dir
# The installed binary carries a file capability that an unprivileged start may not take
# up; a copy carries none.
cp "$(command -v kwin_wayland)" "$WL_RUNTIME/kwin_wayland"
# Prints each TELLAVOX window's state; with an argument WxH, asks it to take that size first.
cat >"$WL_RUNTIME/state.js" <<'JS'
var clients = workspace.clientList();
for (var i = 0; i < clients.length; i++) {
  var c = clients[i];
  if (c.caption != "TELLAVOX") continue;
  print("TELLAVOX-STATE " + c.resizeable + " " + c.maximizable + " " + c.width + "x" + c.height);
}
JS
sed 's|^  print(|  var g = c.frameGeometry; c.frameGeometry = {x: g.x, y: g.y, width: 800, height: 600};\n&|' \
  "$WL_RUNTIME/state.js" >"$WL_RUNTIME/resize.js"
chown -R $WL_UID:$WL_GID "$WL_RUNTIME"
# The one client KWin starts says where its session bus is, and ends.
spawn_as_user env QT_LOGGING_RULES="kwin_scripting.debug=true" dbus-run-session -- \
  "$WL_RUNTIME/kwin_wayland" --virtual --width 1280 --height 800 --socket wayland-1 \
  "sh -c 'echo \$DBUS_SESSION_BUS_ADDRESS >$WL_RUNTIME/bus.tmp; mv $WL_RUNTIME/bus.tmp $WL_RUNTIME/bus'" \
  >"$WL_RUNTIME/compositor.log" 2>&1
COMPOSITOR_PID=$!
# Ends process $1 and everything it started, children first: the private bus outlives the
# compositor otherwise.
kill_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do kill_tree "$child"; done
  kill "$1" 2>/dev/null
  return 0
}
trap 'kill_tree "$COMPOSITOR_PID"; stop_wayland' EXIT
for ((i = 0; i < 200; i++)); do [[ -s "$WL_RUNTIME/bus" ]] && break; sleep 0.1; done
[[ -s "$WL_RUNTIME/bus" ]] || { cat "$WL_RUNTIME/compositor.log" >&2; fail "KWin did not start"; }
bus=$(cat "$WL_RUNTIME/bus")
export WAYLAND_DISPLAY=wayland-1 XDG_RUNTIME_DIR=$WL_RUNTIME
start_server "$server" "$fixtures"

QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland "$program" >"$WL_RUNTIME/app.log" 2>&1 &
APP_PID=$!
wait_for_request "/" 20 >/dev/null || fail "no connectivity check: $(cat "$WL_RUNTIME/app.log")"
sleep 1

# Runs script $1 in KWin; prints the state line it wrote.
state() {
  local seen
  seen=$(grep -c "TELLAVOX-STATE" "$WL_RUNTIME/compositor.log")
  as_user env DBUS_SESSION_BUS_ADDRESS="$bus" gdbus call --session --dest org.kde.KWin \
    --object-path /Scripting --method org.kde.kwin.Scripting.loadScript "$WL_RUNTIME/$1" "$1" \
    >/dev/null || fail "KWin did not load $1"
  as_user env DBUS_SESSION_BUS_ADDRESS="$bus" gdbus call --session --dest org.kde.KWin \
    --object-path /Scripting --method org.kde.kwin.Scripting.start >/dev/null
  for ((i = 0; i < 50; i++)); do
    (($(grep -c "TELLAVOX-STATE" "$WL_RUNTIME/compositor.log") > seen)) && break
    sleep 0.1
  done
  grep "TELLAVOX-STATE" "$WL_RUNTIME/compositor.log" | tail -n 1 | sed 's/.*TELLAVOX-STATE //'
}
first=$(state state.js)
read -r resizable maximizable size <<<"$first"
[[ "$resizable $maximizable" == "false false" ]] ||
  fail "KWin holds the window as: ${first:-not found} (resizable, maximizable, size)"
# 395 wide (401 outer, less the frame the program counts); the height far from the output's.
width=${size%x*} height=${size#*x}
((width == 395 && height > 60 && height < 200)) || fail "placed at $size"
after=$(state resize.js)
sleep 1
now=$(state state.js)
[[ "$now" == "$first" ]] || fail "after a resize to 800x600: $now (was $first; right after: $after)"
kill -0 "$APP_PID" || fail "the program ended: $(cat "$WL_RUNTIME/app.log")"
echo "PASS (resizable, maximizable, size: $first)"
