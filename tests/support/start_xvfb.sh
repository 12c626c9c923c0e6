# Sourced by the scripts that run filmview in a real window: starts a private Xvfb that picks a
# free display itself (-displayfd), so that runs in parallel never share one, waits until it
# accepts connections and exports DISPLAY. The caller's cleanup stops the server by $xvfb_pid.
# Usage: start_xvfb WORK_DIRECTORY [WIDTHxHEIGHT]   (the screen is 1280x1024 unless given)
start_xvfb() {
  local work=$1 size=${2:-1280x1024}
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    [[ -s "$work/display" ]] && break
    sleep 0.05
  done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
