#!/usr/bin/env bash
# filmview in its real window, started with standard error closed: the X connection must not
# take descriptor 2, where the first message (about a broken film) would otherwise go into the
# connection and hang the program. It shows the default film and ends with Esc and exit code 0.
# Usage: WindowClosedDescriptors.sh FILMVIEW
set -euo pipefail
filmview=$(realpath "$1")
work=$(mktemp -d /tmp/filmview-closed-XXXXXX)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill -KILL "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/start_xvfb.sh"
start_xvfb "$work"
use_test_window

cd "$work"
echo "kein Film" >kaputt.osz  # reported at start-up
LC_ALL=C "$filmview" 2>&- &  # German, whatever the locale
app_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --class '^filmview$' | head -n1 || true)
[[ -n "$window" ]] || { echo "no filmview window"; exit 1; }
for _ in $(seq 600); do
  [[ -f squeeze1.osz ]] && break
  sleep 0.1
done
[[ -f squeeze1.osz ]] || { echo "the default film was not saved"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool key --clearmodifiers Escape
for _ in $(seq 600); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then echo "filmview hangs"; exit 1; fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[[ $status -eq 0 ]] || { echo "filmview ended with $status"; exit 1; }
[[ "$(cat kaputt.osz)" == "kein Film" ]] || { echo "a message went into kaputt.osz"; exit 1; }
echo "window session with closed descriptors ended with exit code 0"
