#!/usr/bin/env bash
# Starts the staged program with --fullscreen and checks that its window covers the screen, the
# design scaled by the largest factor that fits and centred in the window's colour, and that the
# exit button, where the scaled design puts it, ends the program.
set -euo pipefail
program=$1
probe=$2
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
cd /
"$program" --fullscreen &
pid=$!
trap 'if jobs -pr | grep -qx "$pid"; then kill "$pid"; fi' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "screen ${screen_w}x$screen_h, window at $X,$Y size ${WIDTH}x$HEIGHT"
# Scaled by a fraction, the window may reach a pixel past the screen's edge, never short of it.
((X <= 0 && Y <= 0 && X + WIDTH >= screen_w && Y + HEIGHT >= screen_h)) || {
  echo "the window does not cover the screen"
  exit 1
}

# Design pixel (x, y) on the screen: the factor, the design centred in logical pixels.
at() {
  awk -v w="$screen_w" -v h="$screen_h" -v x="$1" -v y="$2" 'BEGIN {
    f = w / 1024 < h / 700 ? w / 1024 : h / 700
    lw = int(w / f + 0.5); lh = int(h / f + 0.5)
    printf "%d %d\n", (int((lw - 1024) / 2) + x) * f, (int((lh - 700) / 2) + y) * f }'
}

sleep 1
read -r left top < <(at 0 0)
read -r right bottom < <(at 1024 700)
echo "design from $left,$top to $right,$bottom"
# Wherever the design leaves room, the window's colour; the demo background is dark there.
points=(1 1 $((screen_w - 2)) $((screen_h - 2)) $((left + 40)) $((top + 40)))
colours=($("$probe" pixels "${points[@]}"))
echo "colours: ${colours[*]}"
if ((left > 2)); then
  [[ "${colours[0]}" == "${colours[1]}" && "${colours[0]}" != "${colours[2]}" ]] || {
    echo "the surroundings are not in one colour apart from the design"
    exit 1
  }
fi

read -r exit_x exit_y < <(at $((328 + 26)) $((496 + 26)))
xdotool mousemove "$exit_x" "$exit_y"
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
