#!/usr/bin/env bash
# Runs a command with DISPLAY set to a private Xvfb server that picks a free display
# itself (-displayfd), so that tests running in parallel never share or race for one.
# Usage: with_xvfb.sh COMMAND [ARGS...]    (the server is stopped when the command ends)
set -euo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "with_xvfb: Xvfb is not installed (Debian package xvfb)" >&2
  exit 1
fi

tmp=$(mktemp -d)
xvfb_pid=
command_pid=
cleanup() {
  if [[ -n "$command_pid" ]]; then kill "$command_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT  # a test timeout still stops the server

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" \
  >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!

# The server writes its display number once it accepts connections.
for _ in $(seq 1 100); do
  [[ -s "$tmp/display" ]] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with_xvfb: Xvfb did not start:" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ ! -s "$tmp/display" ]]; then
  echo "with_xvfb: Xvfb gave no display number within 10 s" >&2
  exit 1
fi

export DISPLAY=":$(tr -d '[:space:]' <"$tmp/display")"
export SDL_VIDEODRIVER=x11
export SDL_RENDER_DRIVER=software
unset WAYLAND_DISPLAY
# In sanitizer builds: the X11 and D-Bus libraries that SDL loads (and unloads) keep memory of
# their own to the end, which leak checks cannot tell from ours; those checks stay on for every
# headless test, and memory errors are still caught here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# In the background, so that a signal reaches the traps at once.
"$@" &
command_pid=$!
status=0
wait "$command_pid" || status=$?
command_pid=
exit "$status"
