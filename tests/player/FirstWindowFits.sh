#!/usr/bin/env bash
# filmview's first window under openbox on a 1920x1080 screen: the largest 4:3 window whose
# frame fits, frame included on the screen, the bottom catalog row and the last help line
# with it. Usage: FirstWindowFits.sh FILMVIEW
set -euo pipefail
filmview=$1
work=$(mktemp -d /tmp/filmview-first-window-XXXXXX)
xvfb_pid=""
manager_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$manager_pid" ]] && kill "$manager_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FirstWindowFits: $*" >&2
  cat "$work/err.log" >&2 2>/dev/null || true
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../support/start_xvfb.sh"
screen_width=1920
screen_height=1080
start_xvfb "$work" "${screen_width}x${screen_height}"
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager_pid=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { cat "$work/openbox.log" >&2; fail "openbox did not start"; }

cd "$work"
timeout 60 "$filmview" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --class '^filmview$' | head -n1 || true)
[[ -n "$window" ]] || fail "no filmview window"

# The frame and the window as the server has them once the window manager has framed it.
frame_and_window() {
  local extents
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ',')
  [[ -n "$extents" ]] || return 1
  read -r left right top bottom <<<"$extents"
  local info
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  frame_x=$(( x - left )); frame_y=$(( y - top ))
  frame_right=$(( x + width + right )); frame_bottom=$(( y + height + bottom ))
}
fits() {
  (( frame_x >= 0 && frame_y >= 0 && frame_right <= screen_width &&
     frame_bottom <= screen_height ))
}
# Once the window manager has framed the window its place no longer changes: two readings in a
# row that agree are the final one, however long a loaded machine takes to get there.
until frame_and_window; do sleep 0.05; done
previous=""
while :; do
  frame_and_window || continue
  reading="$x $y $width $height $left $right $top $bottom"
  [[ "$reading" == "$previous" ]] && break
  previous=$reading
  sleep 0.1
done
described="window ${width}x${height} at ($x, $y), frame $left $right $top $bottom: frame from ($frame_x, $frame_y) to ($frame_right, $frame_bottom)"
fits || fail "the frame does not lie on the ${screen_width}x${screen_height} screen: $described"
(( width * 3 == height * 4 )) || fail "not 4:3: $described"
# As large as fits: one more step of 4x3 pixels would not.
(( frame_right - frame_x + 4 > screen_width || frame_bottom - frame_y + 3 > screen_height )) ||
  fail "smaller than what fits: $described"
# Ended by a signal rather than a typed Esc: a key sent to a window that X may be tearing down
# can fail in xdotool itself, and how the program ends is not what this test is about.
kill -TERM "$app_pid"
status=0
wait "$app_pid" || status=$?
app_pid=""
(( status == 143 )) || fail "filmview ended with $status, not by the SIGTERM sent"
echo "FirstWindowFits: $described"
