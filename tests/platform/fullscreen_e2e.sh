#!/usr/bin/env bash
# Full screen and back in a real SDL window on a private Xvfb server, without a window manager
# or with openbox: the demo's window, made 1000x600, is switched to full screen with F11 and
# back, then with Alt+Return and back, twice. In full screen the screen (read from the root
# window with xwd) shows the whole picture letterboxed in the white border, and back in the
# window the window has its size again and shows the whole picture letterboxed in it. The
# window manager keeps the window at its smallest size, 640x480.
# Usage: fullscreen_e2e.sh PLATFORM_DEMO XWDCHECK none|openbox
set -euo pipefail
demo=$1
xwdcheck=$2
manager=$3
work=$(mktemp -d)
demo_pid=
manager_pid=
xvfb_pid=
cleanup() {
  if [[ -n "$demo_pid" ]]; then kill "$demo_pid" 2>/dev/null || true; fi
  if [[ -n "$manager_pid" ]]; then kill "$manager_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT  # a test timeout still stops the server
fail() {
  echo "fullscreen_e2e ($manager): $*" >&2
  echo "--- demo standard error:" >&2
  cat "$work/err" >&2 2>/dev/null || true
  exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../support/start_xvfb.sh"
start_xvfb "$work"
use_test_window
x() { timeout 20 xdotool "$@"; }

if [[ "$manager" == openbox ]]; then
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  manager_pid=$!
  # Waited for as long as it runs (the test's time limit ends a hang).
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$manager_pid" 2>/dev/null || { cat "$work/openbox.log" >&2; fail "openbox did not start"; }
    sleep 0.1
  done
fi

timeout 100 "$demo" >"$work/out" 2>"$work/err" &
demo_pid=$!
until grep -q '^ready$' "$work/out" 2>/dev/null; do
  kill -0 "$demo_pid" 2>/dev/null || fail "demo ended at start"
  sleep 0.1
done
window=$(timeout 60 xdotool search --sync --onlyvisible --name 'platform demo' | head -n 1) ||
  fail "no demo window"
[[ -n "$window" ]] || fail "no demo window"
# Keys and sizes go to the window only once the window manager has taken it in.
if [[ "$manager" == openbox ]]; then
  until xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; do
    kill -0 "$demo_pid" 2>/dev/null || fail "demo ended before openbox managed its window"
    sleep 0.1
  done
fi

# Dumps the window (or with "root" the screen) and lets xwdcheck judge it, retried while the
# server and the window manager catch up.
check() {
  local name=$1 what=$2 size=$3
  for _ in $(seq 1 160); do
    if [[ "$what" == root ]]; then
      timeout 10 xwd -root -silent >"$work/$name.xwd" 2>/dev/null || true
    else
      timeout 10 xwd -id "$window" -silent >"$work/$name.xwd" 2>/dev/null || true
    fi
    if "$xwdcheck" "$work/$name.xwd" "$work/$name.png" pattern "$size" >"$work/$name.log" 2>&1
    then
      [[ -n "${FULLSCREEN_E2E_KEEP:-}" ]] && cp "$work/$name.png" "$FULLSCREEN_E2E_KEEP/$manager-$name.png"
      return 0
    fi
    sleep 0.25
  done
  cat "$work/$name.log" >&2
  fail "the picture is wrong: $name"
}

x windowsize "$window" 1000 600
check windowed window 1000x600
for round in 1 2; do
  for key in F11 alt+Return; do
    x windowfocus "$window" || true
    x key "$key"
    check "round$round-$key-full" root 1280x1024
    x key "$key"
    check "round$round-$key-back" window 1000x600
  done
done
# A window manager keeps the window at 640x480 at the least.
if [[ "$manager" == openbox ]]; then
  x windowsize "$window" 300 200
  check smallest window 640x480
fi
x key Escape
status=0
wait "$demo_pid" || status=$?
[[ $status -eq 124 ]] && fail "demo did not end after Esc"
[[ $status -eq 0 ]] || fail "demo exited with $status"
demo_pid=
echo "full screen and back ($manager): whole picture letterboxed every time"
