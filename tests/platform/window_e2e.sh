#!/usr/bin/env bash
# End to end in a real SDL window on a private Xvfb server: starts the demo, reads its window
# with xwd and checks the picture at three window sizes, types keys with xdotool, reads a line
# in the text console, and compares the key codes the demo reports.
# Usage: window_e2e.sh PLATFORM_DEMO XWDCHECK
set -euo pipefail
demo=$1
xwdcheck=$2
work=$(mktemp -d)
demo_pid=
xvfb_pid=
cleanup() {
  if [[ -n "$demo_pid" ]] && kill -0 "$demo_pid" 2>/dev/null; then kill "$demo_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT  # a test timeout still stops the server
fail() {
  echo "window_e2e: $*" >&2
  echo "--- demo output:" >&2
  cat "$work/out" >&2 || true
  echo "--- demo standard error:" >&2
  cat "$work/err" >&2 || true
  exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../support/start_xvfb.sh"
start_xvfb "$work"
use_test_window

# Waits until the demo has printed a line matching $1, as long as it runs (the test's time limit
# ends a hang).
wait_for_output() {
  until grep -q -- "$1" "$work/out" 2>/dev/null; do
    kill -0 "$demo_pid" 2>/dev/null || fail "demo ended before printing '$1'"
    sleep 0.1
  done
}

# Dumps the window and lets xwdcheck judge it (retried while the server catches up).
check_window() {
  local name=$1 mode=$2 size=$3
  for _ in $(seq 1 150); do
    timeout 10 xwd -id "$window" -silent >"$work/$name.xwd" 2>/dev/null || true
    if "$xwdcheck" "$work/$name.xwd" "$work/$name.png" "$mode" "$size" >"$work/$name.log" 2>&1; then
      cat "$work/$name.log"
      [[ -n "${WINDOW_E2E_KEEP:-}" ]] && cp "$work/$name.png" "$WINDOW_E2E_KEEP/"
      return 0
    fi
    sleep 0.2
  done
  cat "$work/$name.log" >&2
  fail "the $name picture is wrong"
}

timeout 100 "$demo" >"$work/out" 2>"$work/err" &
demo_pid=$!
wait_for_output '^ready$'
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'platform demo' | head -n 1) ||
  fail "no demo window"
[[ -n "$window" ]] || fail "no demo window"

# Xvfb's screen is 1280x1024, so the window starts at 1280x960 and fills it with the picture.
check_window start pattern 1280x960
# Narrower and wider shapes: the picture keeps 4:3 and the rest is the white border.
x() { timeout 20 xdotool "$@"; }
x windowsize "$window" 1000 600
check_window wide pattern 1000x600
x windowsize "$window" 700 900
check_window tall pattern 700x900

x windowfocus "$window" || true
x type --delay 30 'aZ1('
x key --delay 30 Up Down Left Right Home End Prior Next Insert Delete F1 F10 BackSpace Tab Return
# T opens the text console; a line is typed there and edited.
x type --delay 30 'T'
wait_for_output '^key 84$'
check_window text text 700x900
x type --delay 30 'hallo'
x key --delay 30 BackSpace Return
wait_for_output '^line '
x key --delay 30 Escape
status=0
wait "$demo_pid" || status=$?
[[ $status -eq 124 ]] && fail "demo did not end after Esc"
[[ $status -eq 0 ]] || fail "demo exited with $status"
demo_pid=

expected="ready
key 97
key 90
key 49
key 40
key 0
key 72
key 0
key 80
key 0
key 75
key 0
key 77
key 0
key 71
key 0
key 79
key 0
key 73
key 0
key 81
key 0
key 82
key 0
key 83
key 0
key 59
key 0
key 68
key 8
key 9
key 13
key 84
line 104 97 108 108
key 27"
if [[ "$(cat "$work/out")" != "$expected" ]]; then
  diff <(echo "$expected") "$work/out" >&2 || true
  fail "the demo reported other key codes"
fi
echo "window_e2e: pictures and key codes as expected"
