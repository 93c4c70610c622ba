# Sourced by the end-to-end scripts that start the program and end it by its exit button. The
# script starts the program in the background and sets pid before calling these.

# True while the program runs. Only then may it be killed: the id of an ended process may
# already name another one.
running() { jobs -pr | grep -qx "$pid"; }

# Waits for the program's first visible window: its id in window, its place and size in X, Y,
# WIDTH and HEIGHT.
find_window() {
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Clicks the screen at (x, y), then ends the script with the program's exit status once it has
# ended, or fails when it still runs five seconds later.
exit_by_click_at() {
  local status=0
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  for _ in $(seq 50); do
    if ! running; then
      wait "$pid" || status=$?
      echo "program ended with $status"
      exit "$status"
    fi
    sleep 0.1
  done
  echo "program still running after the exit click"
  exit 1
}

# For a full-screen window: the screen's size in screen_w and screen_h.
read_screen_size() {
  read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
}

# Fails unless the window found is exactly the screen: at any scale, not a pixel more or less.
expect_window_covers_screen() {
  echo "screen ${screen_w}x$screen_h, window at $X,$Y size ${WIDTH}x$HEIGHT"
  ((X == 0 && Y == 0 && WIDTH == screen_w && HEIGHT == screen_h)) || {
    echo "the window is not exactly the screen"
    exit 1
  }
}

# Design pixel (x, y) on a full screen: the design scaled by the largest factor that fits and
# centred in logical pixels.
at() {
  awk -v w="$screen_w" -v h="$screen_h" -v x="$1" -v y="$2" 'BEGIN {
    f = w / 1024 < h / 700 ? w / 1024 : h / 700
    lw = int(w / f + 0.5); lh = int(h / f + 0.5)
    printf "%d %d\n", (int((lw - 1024) / 2) + x) * f, (int((lh - 700) / 2) + y) * f }'
}
