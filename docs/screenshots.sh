#!/usr/bin/env bash
# Takes the README's screenshots of the loopback build under Xvfb, against the end-to-end
# tests' fixture dictionary: after copying "hello", and after copying a word the dictionary
# has nothing for. Run from a configured default build:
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
  copy_text "$1"
  wait_for_request "/search?q=$1&" 5 >/dev/null || fail "no lookup of $1"
  sleep 1
  import -window "$wid" "$here/$2"
}
shoot hello screenshot.png
shoot qwzx screenshot-found-nothing.png
echo "written: $here/screenshot.png $here/screenshot-found-nothing.png"
rm -r "$fixtures"
