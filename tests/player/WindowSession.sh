#!/usr/bin/env bash
# filmview in its real window on a virtual X display: it starts with the default film named in
# its title, plays, steps, shows the help screen, leaves it with Esc, loads films by a click and
# by a press on their catalog rows (a click on the help screen loads none), builds and keeps a
# state by the mouse on the builder screen, and ends with Esc and exit code 0.
# Usage: WindowSession.sh FILMVIEW
set -euo pipefail
filmview=$1
work=$(mktemp -d /tmp/filmview-window-XXXXXX)
xvfb_pid=""
app_pid=""
cleanup() {
  local status=$?
  if ((status != 0)) && [[ -s "$work/err.log" ]]; then
    echo "--- filmview's standard error:"
    cat "$work/err.log"
  fi
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../support/start_xvfb.sh"
start_xvfb "$work"
use_test_window

cd "$work"
# In the C locale, where a UTF-8 title reaches the window only if filmview itself asks for
# UTF-8 characters.
LC_ALL=C timeout 60 "$filmview" >"$work/out.log" 2>"$work/err.log" &
app_pid=$!

# Found by its class: a title the window system could not take would leave no name to search.
window=$(timeout 60 xdotool search --sync --onlyvisible --class '^filmview$' | head -n1 || true)
[[ -n "$window" ]] || { echo "no filmview window"; cat "$work/err.log"; exit 1; }
window_title() {  # the UTF-8 title as the window manager reads it
  LC_ALL=C.UTF-8 xprop -id "$window" _NET_WM_NAME 2>/dev/null |
    sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
expected_title="filmview — squeeze1.osz"
for _ in $(seq 600); do
  [[ "$(window_title)" == "$expected_title" ]] && break
  sleep 0.1
done
started_title=$(window_title)
[[ "$started_title" == "$expected_title" ]] ||
  { echo "window title after start-up: '$started_title', not '$expected_title'"; exit 1; }
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"

type_key() {  # one key, then time for a few frames
  xdotool key --clearmodifiers "$1"
  sleep 0.3
}
alive() { kill -0 "$app_pid" 2>/dev/null || { echo "filmview ended too early ($1)"; exit 1; }; }
sleep 0.5                                   # playing
for key in b space space minus f h; do type_key "$key"; done
title=$(xdotool getwindowname "$window" || true)
type_key Escape                             # leaves the help screen, so the program goes on
alive "Esc on the help screen"
# The computation dialog reads typed text: a coherent film saved under a typed name.
type_key k
for _ in 1 2 3 4 5 6; do type_key Return; done
xdotool type --delay 50 fenster
type_key Return
for _ in $(seq 600); do [[ -f fenster.osz ]] && break; sleep 0.1; done
[[ -f fenster.osz ]] || { echo "the dialog did not save fenster.osz"; exit 1; }
alive "after the dialog"
# A click on the catalog's second row (squeeze1.osz after fenster.osz) loads that film: the
# point (555, 305) of the 640×350 picture, letterboxed 4:3 in the window. The title names the
# new film once the dialog's command has ended and the catalog is on the screen.
for _ in $(seq 600); do [[ "$(window_title)" == "filmview — fenster.osz" ]] && break; sleep 0.1; done
[[ "$(window_title)" == "filmview — fenster.osz" ]] ||
  { echo "after the dialog the title is '$(window_title)'"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
if (( WIDTH * 3 > HEIGHT * 4 )); then pw=$(( HEIGHT * 4 / 3 )); ph=$HEIGHT; else pw=$WIDTH; ph=$(( WIDTH * 3 / 4 )); fi
click_x=$(( (WIDTH - pw) / 2 + 555 * pw / 640 ))
click_y=$(( (HEIGHT - ph) / 2 + 305 * ph / 350 ))
xdotool mousemove --window "$window" "$click_x" "$click_y" click 1
for _ in $(seq 600); do [[ "$(window_title)" == "filmview — squeeze1.osz" ]] && break; sleep 0.1; done
[[ "$(window_title)" == "filmview — squeeze1.osz" ]] ||
  { echo "a click on the catalog row did not load squeeze1.osz: '$(window_title)'"; exit 1; }
alive "after the click"
# On the help screen a click means nothing: the first row (fenster.osz) is not loaded. Events
# keep their order, so the click reaches the help screen however slowly H is taken.
first_row_y=$(( (HEIGHT - ph) / 2 + 295 * ph / 350 ))
type_key h
xdotool mousemove --window "$window" "$click_x" "$first_row_y" click 1
type_key Escape
for _ in $(seq 10); do
  [[ "$(window_title)" == "filmview — squeeze1.osz" ]] ||
    { echo "a click on the help screen loaded '$(window_title)'"; exit 1; }
  sleep 0.1
done
# A press, a move away and a release: the press on the first row loads its film.
xdotool mousemove --window "$window" "$click_x" "$first_row_y" mousedown 1 \
  mousemove --window "$window" 10 10 mouseup 1
for _ in $(seq 50); do [[ "$(window_title)" == "filmview — fenster.osz" ]] && break; sleep 0.1; done
[[ "$(window_title)" == "filmview — fenster.osz" ]] ||
  { echo "a press on the first row did not load fenster.osz: '$(window_title)'"; exit 1; }
alive "after the press"
# The builder by the mouse: every level cleared, a drag on clock 0 from near its centre out
# beyond its rim and a click beyond clock 1's rim give |0> + |1>, kept as maus.ber and maus.osz.
at() {  # the window point of a point of the picture
  echo "$(( (WIDTH - pw) / 2 + $1 * pw / 640 )) $(( (HEIGHT - ph) / 2 + $2 * ph / 350 ))"
}
type_key e
type_key Delete
xdotool mousemove --window "$window" $(at 35 215) mousedown 1 \
  mousemove --window "$window" $(at 50 215) mousemove --window "$window" $(at 64 215) mouseup 1
xdotool mousemove --window "$window" $(at 113 215) click 1
type_key s
type_key Return
xdotool type --delay 50 maus
type_key Return
for _ in $(seq 600); do [[ "$(window_title)" == "filmview — maus.osz" ]] && break; sleep 0.1; done
[[ -f maus.ber && -f maus.osz ]] || { echo "the builder kept no maus.ber and maus.osz"; exit 1; }
awk 'NR > 3 && NF { ++n; if ($1 < 0.99) bad = 1 } END { exit !(n == 2 && !bad) }' maus.ber ||
  { echo "maus.ber is not |0> + |1>:"; cat maus.ber; exit 1; }
alive "after the builder"
type_key Escape                             # ends the program

status=0
wait "$app_pid" || status=$?
app_pid=""
if [[ $status -ne 0 ]]; then
  echo "filmview ended with $status"; cat "$work/err.log"; exit 1
fi
[[ -f squeeze1.osz ]] || { echo "the default film was not saved"; exit 1; }
[[ "$title" == filmview* ]] || { echo "unexpected window title: $title"; exit 1; }
echo "window session ended with exit code 0"
