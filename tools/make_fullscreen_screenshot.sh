#!/usr/bin/env bash
# Takes the README's full-screen screenshot: the program with --fullscreen on a 1920 x 1080
# virtual screen, the zoom view open, saved at half size.
#   tools/make_fullscreen_screenshot.sh build/stage/vetrina docs/screenshots
# Needs xvfb, xdotool and ImageMagick (`make screenshots` installs them).
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 <staged vetrina> <output folder>" >&2
  exit 2
fi
program=$(realpath "$1")
output=$(realpath -m "$2")

if [[ -z "${VETRINA_SCREENSHOT_DISPLAY:-}" ]]; then
  exec env VETRINA_XVFB_SCREEN=1920x1080 "$(dirname "$0")/../tests/e2e/run_under_xvfb.sh" \
    env VETRINA_SCREENSHOT_DISPLAY=1 "$0" "$@"
fi
unset QT_QPA_PLATFORM QT_SCALE_FACTOR

mkdir -p "$output"
cd /
"$program" --fullscreen &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
sleep 1

# Design points on the screen: scaled by 1080 / 700 and centred, 110 logical pixels from the left.
click() {
  xdotool mousemove "$(awk -v x="$1" 'BEGIN { printf "%d", (110 + x) * 1080 / 700 }')" \
    "$(awk -v y="$2" 'BEGIN { printf "%d", y * 1080 / 700 }')"
  sleep 0.3
  xdotool click 1
  sleep 1
}
click 242 522 # ImgAlbum
click 355 301 # thumbnail 7 of the first page opens the zoom view
xdotool mousemove 0 0
sleep 0.5
import -window root -resize 50% -depth 8 +repage -strip -define png:exclude-chunks=date,time \
  -define png:compression-level=9 "$output/fullscreen.png"
echo "$output/fullscreen.png"
