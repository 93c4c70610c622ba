#!/usr/bin/env bash
# The kiosk under a window manager, tried as a visitor would get out of it: minimised, covered by
# another window, and destroyed from outside. Minimised or covered, it is back full screen and on
# top within a second; destroyed, the process ends with a code of failure for its supervisor.
set -euo pipefail
program=$1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
source "$(dirname "$0")/program_window.sh"
command -v openbox >/dev/null || { echo "openbox is not installed"; exit 77; }

work=$(mktemp -d)
# The kiosk's copy of its content in a cache of the test's own.
export XDG_CACHE_HOME=$work/cache
openbox --sm-disable --config-file /dev/null >"$work/openbox.log" 2>&1 &
manager=$!
other=
trap 'if running; then kill "$pid"; fi; [[ -n "$other" ]] && kill "$other" 2>/dev/null; kill "$manager" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

read_screen_size
cd /
"$program" --kiosk 2>"$work/kiosk.log" &
pid=$!
find_window
expect_window_covers_screen

# True once the kiosk's window is mapped, the screen's size and the top of the stack.
kiosk_on_top() {
  local geometry state top
  geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ { print $2 }')
  state=$(xwininfo -id "$window" 2>/dev/null | awk '/Map State/ { print $3 }')
  top=$(xdotool getactivewindow 2>/dev/null || true)
  [[ "$geometry" == "${screen_w}x$screen_h" && "$state" == IsViewable && "$top" == "$window" ]]
}

# Waits up to about a second and a half for the kiosk to be back.
expect_back() {
  for _ in $(seq 15); do
    sleep 0.1
    if kiosk_on_top; then
      echo "back full screen and on top after $1"
      return
    fi
  done
  echo "still away a second and a half after $1"
  cat "$work/kiosk.log"
  exit 1
}

sleep 1
xdotool windowminimize "$window"
expect_back "being minimised"

# Another program's window opened over it.
"$program" >/dev/null 2>&1 &
other=$!
other_window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$other" | head -n 1)
xdotool windowactivate "$other_window" 2>/dev/null || true
expect_back "another window opened over it"
kill "$other"
other=

xdotool windowclose "$window"
for _ in $(seq 30); do
  if ! running; then
    status=0
    wait "$pid" || status=$?
    echo "destroyed from outside, the kiosk ended with $status"
    cat "$work/kiosk.log"
    ((status != 0)) || exit 1
    exit 0
  fi
  sleep 0.1
done
echo "the kiosk still runs three seconds after its window was destroyed"
exit 1
