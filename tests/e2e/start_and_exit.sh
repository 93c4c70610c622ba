#!/usr/bin/env bash
# Starts the staged program, finds its window centred on the 1280 x 1024 screen and ends it with
# the exit button.
set -euo pipefail
program=$1
unset QT_QPA_PLATFORM

cd /  # the program must not depend on the current folder
"$program" &
pid=$!
# Only while it runs: the id of an ended process may already name another one.
trap 'if jobs -pr | grep -qx "$pid"; then kill "$pid"; fi' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
[[ "$X,$Y" == "128,162" && "$WIDTH x $HEIGHT" == "1024 x 700" ]] || {
  echo "expected 1024x700 at 128,162"
  exit 1
}

# The exit button's transparent top-left corner, a click on the whole square counts.
xdotool mousemove $((X + 328)) $((Y + 496))
sleep 0.3
xdotool click 1
for _ in $(seq 50); do
  if ! jobs -pr | grep -qx "$pid"; then
    wait "$pid"
    status=$?
    echo "program ended with $status"
    exit "$status"
  fi
  sleep 0.1
done
echo "program still running after the exit click"
exit 1
