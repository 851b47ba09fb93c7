#!/usr/bin/env bash
# The update area's web view against a page that tries to flood the desktop with windows,
# without a window manager: scripted window.open, target=_blank links clicked by script and
# a page that opens windows from its new windows open nothing and keep the helper's memory
# bounded; a click opens one window at a time, and window.close() closes it. Then Esc from
# the page, and a click back in a pane, with no window manager to hand the focus around.
set -u
program=$1 server=$2
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/wm.sh"
source "$(dirname "$0")/update_area.sh"
start_xvfb
start_update_site "$server"
key_page=$(cat "$web/share/f/9.html")
cat >"$web/share/f/9.html" <<'HTML'
<html><body style="margin:0">
<button style="width:100vw;height:100vh" onclick="for (let i = 0; i < 3; i++) window.open('/share/pop.html?click' + i, 'c' + i)">open</button>
<script>
for (let i = 0; i < 100; i++) window.open('/share/pop.html?named' + i, 'w' + i);
for (let i = 0; i < 100; i++) window.open('/share/pop.html?blank' + i);
const a = document.createElement('a');
a.href = '/share/pop.html?link'; a.target = '_blank'; document.body.appendChild(a); a.click();
setTimeout(() => { for (let i = 0; i < 100; i++) window.open('/share/pop.html?late' + i); }, 500);
</script></body></html>
HTML
cat >"$web/share/pop.html" <<'HTML'
<html><body style="margin:0">
<button style="width:100vw;height:100vh" onclick="window.close()">close</button>
<script>for (let i = 0; i < 50; i++) window.open('/share/pop.html?again' + i, 'again' + i);</script>
</body></html>
HTML

helper_pid() { pgrep -P "$APP_PID" | head -n 1; }
# Top-level windows the helper shows: with no window manager they are the root's children.
popups() { xdotool search --maxdepth 1 --onlyvisible --pid "$1" 2>/dev/null | wc -l; }
# Proportional set size of the helper and its web engine processes, in MB.
tree_pss_mb() {
  local pids=($1) i=0 p kb=0
  while ((i < ${#pids[@]})); do
    pids+=($(pgrep -P "${pids[i]}"))
    ((i++))
  done
  for p in "${pids[@]}"; do
    kb=$((kb + $(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)))
  done
  echo $((kb / 1024))
}

launch
open_update_area 1
hpid=$(helper_pid)
[[ -n "$hpid" ]] || fail "no web view helper runs"
sleep 3  # the page's scripts, its late batch included
n=$(popups "$hpid")
((n == 0)) || fail "the page's scripts opened $n windows"
(($(requests /share/pop.html) == 0)) || fail "a window the page opened by script loaded $(requests /share/pop.html) times"
# Memory stays where it is (windows opened by script took about 60 MB more each second).
pss0=$(tree_pss_mb "$hpid")
sleep 3
pss=$(tree_pss_mb "$hpid")
((pss - pss0 < 40 && pss < 600)) || fail "the helper's processes took $pss0 MB, then $pss MB"

# A click opens one window; a second click one in its place; the page's close closes it.
page_point
click_at $PX $PY
wait_until "a click in the page opened no window" '(($(popups "$hpid") == 1))'
sleep 1
n=$(popups "$hpid")
((n == 1)) || fail "one click opened $n windows"
click_at $PX $PY
wait_until "the second click's window was not loaded" '(($(requests /share/pop.html?click0) == 2))'
wait_until "the second click left no window" '(($(popups "$hpid") == 1))'
sleep 1
n=$(popups "$hpid")
((n == 1)) || fail "two clicks left $n windows open"
(($(requests /share/pop.html?again) == 0)) || fail "the new window opened windows by script"
pop=$(xdotool search --maxdepth 1 --onlyvisible --pid "$hpid" | head -n 1)
xdotool mousemove --window "$pop" --sync 50 50 click 1
wait_until "window.close() did not close the page's window" '(($(popups "$hpid") == 0))'
kill -0 "$hpid" 2>/dev/null || fail "the helper ended with the page's window"
pss_end=$(tree_pss_mb "$hpid")
((pss_end < 600)) || fail "the helper's processes take $pss_end MB at the end"
close_with_escape "$wid"

# Keys with no window manager: Esc from the page, and from a pane after a click in the page.
printf '%s\n' "$key_page" >"$web/share/f/9.html"
launch
open_update_area 2
check_escape_from_page
launch
open_update_area 3
check_keys_come_back
echo "PASS (helper $pss MB after the scripts, $pss_end MB at the end)"
