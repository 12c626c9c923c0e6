#!/usr/bin/env bash
# What the user waits for and what playback costs in the real window, on a private Xvfb screen
# of 1280x1024x24 with the window at its first size:
#  - the wall time of one computation dialog (a 255-frame film of 256 points and 81
#    coefficients, started in an empty folder) in the window and headless, and their difference;
#  - the CPU share of a core over 10 s, per thread and in all, while the default film plays at
#    the default speed, while it stands in single step, while all its frames are overlaid, and
#    while it plays in each view with the traces and the classical twin on.
# Skips (exit code 0) when Xvfb is not installed. Usage: window_bench.sh FILMVIEW [SECONDS]
set -euo pipefail

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "window benchmark skipped: Xvfb is not installed (Debian package xvfb)"
  exit 0
fi
filmview=$(realpath "$1")
seconds=${2:-10}

work=$(mktemp -d /tmp/filmview-window-bench-XXXXXX)
xvfb_pid=""
app_pid=""
cleanup() {
  if [[ -n "$app_pid" ]]; then kill "$app_pid" 2>/dev/null || true; fi
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/start_xvfb.sh"
start_xvfb "$work"
# The renderer is SDL's own choice, as on a user's desktop, unless the caller sets one.

dialog='Q{Enter}{Enter}{Enter}{Enter}{Enter}254{Enter}255{Enter}80{Enter}big{Enter}{Esc}'

now() { date +%s.%N; }

# Seconds the dialog script takes in a fresh empty folder, with the extra arguments given.
dialog_seconds() {
  local dir
  dir=$(mktemp -d "$work/dialog-XXXXXX")
  local start end
  start=$(now)
  (cd "$dir" && "$filmview" "$@" --keys "$dialog" >"$dir/out.log" 2>"$dir/err.log") ||
    { echo "filmview $* failed:"; cat "$dir/err.log"; exit 1; }
  end=$(now)
  [[ -f "$dir/big.osz" ]] || { echo "filmview $* did not save big.osz"; exit 1; }
  echo "$start $end" | awk '{ printf "%.3f", $2 - $1 }'
}

# The best of three runs, so that a busy machine disturbs the figure less.
best_of_three() {
  local best="" t
  for _ in 1 2 3; do
    t=$(dialog_seconds "$@")
    if [[ -z "$best" ]] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

window=$(best_of_three)
headless=$(best_of_three --headless)
echo "dialog script in an empty folder: window ${window} s, headless ${headless} s," \
  "difference $(awk -v w="$window" -v h="$headless" 'BEGIN { printf "%.3f", w - h }') s" \
  "(target <= 0.8 s)"

ticks=$(getconf CLK_TCK)

# utime + stime of every thread of pid, one "tid name ticks" line each.
thread_ticks() {
  local pid=$1 task
  for task in /proc/"$pid"/task/*; do
    [[ -r "$task/stat" ]] || continue
    # The name may hold spaces; the fields after its closing parenthesis are fixed.
    awk -v tid="${task##*/}" '{
      s = $0; sub(/^[^)]*\) /, "", s); split(s, f, " ");
      n = $0; sub(/^[^(]*\(/, "", n); sub(/\) .*$/, "", n); gsub(/ /, "_", n);
      print tid, n, f[12] + f[13] }' "$task/stat" 2>/dev/null || true
  done
}

# Plays the default film, after the keys typed (B: single step, A: all frames overlaid), and
# reports the CPU shares of its threads against the target for the main thread.
cpu_shares() {
  local label=$1 keys=$2 target=$3 dir
  dir=$(mktemp -d "$work/play-XXXXXX")
  cp "$work/squeeze1.osz" "$dir/"
  (cd "$dir" && exec "$filmview" ${keys:+--keys "$keys"} >"$dir/out.log" 2>"$dir/err.log") &
  app_pid=$!
  sleep 2  # window up, film loaded, the keys typed
  kill -0 "$app_pid" 2>/dev/null || { echo "filmview ended early:"; cat "$dir/err.log"; exit 1; }
  thread_ticks "$app_pid" >"$dir/before"
  local start end
  start=$(now)
  sleep "$seconds"
  thread_ticks "$app_pid" >"$dir/after"
  end=$(now)
  local main=$app_pid  # the subshell became filmview: its process id is the main thread's
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  awk -v main="$main" -v hz="$ticks" -v s="$start" -v e="$end" -v label="$label" \
    -v target="$target" '
    NR == FNR { before[$1] = $3; next }
    { d = $3 - before[$1]; share[$1] = d; name[$1] = $2; total += d }
    END {
      wall = (e - s) * hz;
      printf "%s: main thread %.1f %% of a core, all threads %.1f %%", label,
             100 * share[main] / wall, 100 * total / wall;
      others = "";
      for (t in share) if (t != main && share[t] > 0)
        others = others sprintf(" %s %.1f", name[t], 100 * share[t] / wall);
      if (others != "") printf " (others:%s)", others;
      printf " (target: %s)\n", target }' "$dir/before" "$dir/after"
}

# The default film, computed once in a folder of its own.
(cd "$work" && "$filmview" --headless --keys '{Esc}' >/dev/null 2>&1)
[[ -f "$work/squeeze1.osz" ]] || { echo "the default film was not computed"; exit 1; }

echo "CPU over ${seconds} s in the window:"
cpu_shares "playback (default film, default speed)" "" "main thread <= 10 %"
cpu_shares "single step" "B" "<= 2 %"
cpu_shares "all frames overlaid" "A" "<= 2 %"
# Each view of D's cycle played with the traces (T) and the classical twin (P) on, the most a
# played frame draws there.
views=(position momentum wigner reim phase)
for i in "${!views[@]}"; do
  cycle=""
  for ((k = 0; k < i; k++)); do cycle+=D; done
  cpu_shares "playback in the ${views[$i]} view with traces and twin" "TP$cycle" \
    "main thread <= 10 %"
done
