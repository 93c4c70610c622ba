#!/usr/bin/env bash
# Starts the staged program with --kiosk: its window covers the screen, the exit button leaves it
# running and answering, a mouse movement and keys leave it running, and the staff's key
# combination ends it. The idle return and the slideshow are the unit tests' (a test clock).
set -euo pipefail
program=$1
probe=$2
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
source "$(dirname "$0")/program_window.sh"

read_screen_size
# The kiosk's copy of its content in a cache of the test's own.
XDG_CACHE_HOME=$(mktemp -d)
export XDG_CACHE_HOME
cd /
"$program" --kiosk --idle-minutes 1 --slideshow 5 &
pid=$!
trap 'if running; then kill "$pid"; fi; rm -rf "$XDG_CACHE_HOME"' EXIT

find_window
expect_window_covers_screen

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
