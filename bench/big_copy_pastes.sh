#!/usr/bin/env bash
# Another program's paste started shortly after a big copy, with and without the program
# watching: for xclip (one transfer at a time, no size announced) and xsel (several at once,
# its size announced), copies of 8 and 20 MB, a paste (xclip -o) started 0.1, 0.3, 0.5 and 1 s
# after the copy. Each line: whether the paste came whole, came short (how much of it), or
# hung (no end within 20 s), and how long it took; then whether the owner lives on.
#   bench/big_copy_pastes.sh [PROGRAM] [BUILD_DIR] [RUNS] [OWNERS]
# PROGRAM defaults to BUILD_DIR's loopback build (BUILD_DIR default build/default, which also
# gives the fixture server); RUNS (default 2) pastes per owner, size and delay; OWNERS
# (default "xclip xsel") the owners measured.
set -uo pipefail
build=${2:-build/default}
program=${1:-$build/tests/e2e/tellavox_loopback}
runs=${3:-2}
owners=${4:-xclip xsel}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/e2e/xvfb.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb
trap 'kill "${OWNER_PID:-}" 2>/dev/null; stop_all' EXIT
data=$(mktemp -d)
for mb in 8 20; do head -c $((mb << 20)) /dev/zero | tr '\0' 'x' >"$data/$mb"; done

# Started before the copy: says "ready", then waits (up to 10 s) until some client owns the
# CLIPBOARD selection (the copy is made once its owner has read its input) and $1 s more, then
# ends. It asks the server, not the owner, which would be a transfer.
owner_then() {
  python3 - "$1" <<'PY'
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XGetSelectionOwner.restype = ctypes.c_ulong
d = x.XOpenDisplay(None)
clipboard = x.XInternAtom(d, b"CLIPBOARD", 0)
print("ready", flush=True)
for _ in range(2000):
    if x.XGetSelectionOwner(d, clipboard) != 0:
        time.sleep(float(sys.argv[1]))
        sys.exit(0)
    time.sleep(0.005)
sys.exit(1)
PY
}

# One copy of $2 MB by owner $1, and a paste $3 s after it: "whole MS", "short BYTES MS" or
# "hung"; then "owner alive" or "owner dead".
paste_after() {
  local owner=$1 mb=$2 delay=$3 target start bytes took waiter ready
  ready=$(mktemp)
  owner_then "$delay" >"$ready" &
  waiter=$!
  for ((i = 0; i < 100; i++)); do grep -q ready "$ready" && break; sleep 0.05; done
  case $owner in
    xclip) xclip -selection clipboard -quiet <"$data/$mb" >/dev/null 2>&1 & target=UTF8_STRING ;;
    xsel) xsel --clipboard --input --nodetach <"$data/$mb" >/dev/null 2>&1 & target=STRING ;;
  esac
  OWNER_PID=$!
  wait "$waiter" || echo -n "(no owner) "
  start=$(date +%s%3N)
  bytes=$(timeout 20 xclip -o -selection clipboard -t "$target" 2>/dev/null | wc -c)
  took=$(($(date +%s%3N) - start))
  if ((bytes == mb << 20)); then
    echo -n "whole ${took}ms"
  elif ((took >= 20000)); then
    echo -n "hung"
  else
    echo -n "short ${bytes}B ${took}ms"
  fi
  kill -0 "$OWNER_PID" 2>/dev/null && echo ", owner alive" || echo ", owner dead"
  kill "$OWNER_PID" 2>/dev/null
  wait "$OWNER_PID" 2>/dev/null
  OWNER_PID=
  rm -f "$ready"
  # Whatever the watching program still takes off the owner has ended before the next copy.
  sleep 1
}

measure() {
  local owner mb delay run
  for owner in $owners; do
    for mb in 8 20; do
      for delay in 0.1 0.3 0.5 1; do
        for ((run = 1; run <= runs; run++)); do
          echo "$1 | $owner $mb MB | paste at +${delay} s | $(paste_after "$owner" "$mb" "$delay")"
        done
      done
    done
  done
}

measure "without the program"
# The fixture server ends by itself after a while: started only now.
start_server "$build/tests/e2e/e2e_server" "$here/../tests/e2e/fixtures"
start_program "$program"
measure "with the program"
