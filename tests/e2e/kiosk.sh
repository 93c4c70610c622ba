#!/usr/bin/env bash
# Starts the staged program with --kiosk: its window covers the screen, the exit button leaves it
# running and answering, a mouse movement and keys leave it running, and the staff's key
# combination ends it. The idle return and the slideshow are the unit tests' (a test clock).
set -euo pipefail
program=$1
probe=$2
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
cd /
"$program" --kiosk --idle-minutes 1 --slideshow 5 &
pid=$!
trap 'if jobs -pr | grep -qx "$pid"; then kill "$pid"; fi' EXIT
running() { jobs -pr | grep -qx "$pid"; }

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "screen ${screen_w}x$screen_h, window at $X,$Y size ${WIDTH}x$HEIGHT"
((X <= 0 && Y <= 0 && X + WIDTH >= screen_w && Y + HEIGHT >= screen_h)) || {
  echo "the window does not cover the screen"
  exit 1
}

# Design pixel (x, y) on the screen, as in the full-screen test.
at() {
  awk -v w="$screen_w" -v h="$screen_h" -v x="$1" -v y="$2" 'BEGIN {
    f = w / 1024 < h / 700 ? w / 1024 : h / 700
    lw = int(w / f + 0.5); lh = int(h / f + 0.5)
    printf "%d %d\n", (int((lw - 1024) / 2) + x) * f, (int((lh - 700) / 2) + y) * f }'
}

sleep 1
read -r exit_x exit_y < <(at $((328 + 26)) $((496 + 26)))
xdotool mousemove "$exit_x" "$exit_y"
sleep 0.3
xdotool click 1
xdotool key Escape alt+F4 ctrl+alt+q
sleep 1
running || {
  echo "the exit button, Esc, Alt+F4 or Ctrl+Alt+Q ended the kiosk"
  exit 1
}
"$probe" ping "$window" 5000 || {
  echo "the kiosk does not answer after the exit click"
  exit 1
}
echo "still running and answering after the exit button"

xdotool key ctrl+alt+shift+q
for _ in $(seq 50); do
  if ! running; then
    wait "$pid"
    status=$?
    echo "the staff key ended the kiosk with $status"
    exit "$status"
  fi
  sleep 0.1
done
echo "the kiosk still runs after the staff key"
exit 1
