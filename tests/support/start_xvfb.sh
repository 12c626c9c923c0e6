#!/usr/bin/env bash
# Starts a private Xvfb that picks a free display itself (-displayfd), so that runs in parallel
# never share one, waits until it accepts connections and exports DISPLAY, with SDL told to use
# it. Sourced by the scripts that run a program in a real window; their cleanup stops the server
# by $xvfb_pid. Run as a program, it runs a command on such a server, as use_test_window sets it
# up, and stops the server after.
# Usage: source start_xvfb.sh; start_xvfb WORK_DIRECTORY [WIDTHxHEIGHT]; [use_test_window]
#        (the screen is 1280x1024 unless given)
#        start_xvfb.sh COMMAND [ARGS...]
start_xvfb() {
  local work=$1 size=${2:-1280x1024}
  command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb is not installed (Debian package xvfb)"; exit 1; }
  # -noreset: the server keeps its state when its last client goes, between two xdotool calls.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # The server writes its display number once it accepts connections.
  until [[ -s "$work/display" ]]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
    sleep 0.05
  done
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}

# For the tests: SDL on X with its software renderer, the same on every machine.
use_test_window() {
  export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software
  # In sanitizer builds: the X11 and D-Bus libraries that SDL loads keep memory of their own to
  # the end, which leak checks cannot tell from ours; the headless tests keep leak checks on.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  xvfb_work=$(mktemp -d)
  xvfb_pid=
  command_pid=
  stop_xvfb() {
    if [[ -n "$command_pid" ]]; then kill "$command_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb_pid" ]]; then
      kill "$xvfb_pid" 2>/dev/null || true
      wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$xvfb_work"
  }
  trap stop_xvfb EXIT
  trap 'exit 143' TERM INT  # a test timeout still stops the server
  start_xvfb "$xvfb_work"
  use_test_window
  # In the background, so that a signal reaches the traps at once.
  "$@" &
  command_pid=$!
  status=0
  wait "$command_pid" || status=$?
  command_pid=
  exit "$status"
fi
