#!/usr/bin/env bash
# Starts the staged program with --fullscreen and checks that its window covers the screen, the
# design scaled by the largest factor that fits and centred in the window's colour, and that the
# exit button, where the scaled design puts it, ends the program.
set -euo pipefail
program=$1
probe=$2
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
source "$(dirname "$0")/program_window.sh"

read_screen_size
cd /
"$program" --fullscreen &
pid=$!
trap 'if running; then kill "$pid"; fi' EXIT

find_window
expect_window_covers_screen

sleep 1
read -r left top < <(at 0 0)
read -r right bottom < <(at 1024 700)
echo "design from $left,$top to $right,$bottom"
# Wherever the design leaves room, the window's colour, to the screen's last pixel; the demo
# background is dark there.
points=(1 1 $((screen_w - 1)) $((screen_h - 1)) $((left + 40)) $((top + 40)))
colours=($("$probe" pixels "${points[@]}"))
echo "colours: ${colours[*]}"
if ((left > 2)); then
  [[ "${colours[0]}" == "${colours[1]}" && "${colours[0]}" != "${colours[2]}" ]] || {
    echo "the surroundings are not in one colour apart from the design"
    exit 1
  }
fi

read -r exit_x exit_y < <(at $((328 + 26)) $((496 + 26)))
exit_by_click_at "$exit_x" "$exit_y"
