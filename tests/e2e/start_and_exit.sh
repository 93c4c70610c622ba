#!/usr/bin/env bash
# Starts the staged program, finds its window centred on the 1280 x 1024 screen and ends it with
# the exit button.
set -euo pipefail
program=$1
unset QT_QPA_PLATFORM
source "$(dirname "$0")/program_window.sh"

cd /  # the program must not depend on the current folder
"$program" &
pid=$!
trap 'if running; then kill "$pid"; fi' EXIT

find_window
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
[[ "$X,$Y" == "128,162" && "$WIDTH x $HEIGHT" == "1024 x 700" ]] || {
  echo "expected 1024x700 at 128,162"
  exit 1
}

# The exit button's transparent top-left corner, a click on the whole square counts.
exit_by_click_at $((X + 328)) $((Y + 496))
