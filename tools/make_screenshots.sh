#!/usr/bin/env bash
# Takes the README's screenshots: starts the program with its demo content under a virtual
# display, clicks through it as a visitor would and saves the 1024 x 700 window at each step.
#   tools/make_screenshots.sh build/stage/vetrina docs/screenshots
# Needs xvfb, xdotool and ImageMagick (`make screenshots` installs them).
set -euo pipefail
if [[ $# -ne 2 ]]; then
  echo "usage: $0 <staged vetrina> <output folder>" >&2
  exit 2
fi
program=$(realpath "$1")
output=$(realpath -m "$2")

# The same 1280 x 1024 screen as the end-to-end tests, so the window lands where they expect it.
if [[ -z "${VETRINA_SCREENSHOT_DISPLAY:-}" ]]; then
  exec env VETRINA_XVFB_SCREEN=1280x1024 "$(dirname "$0")/../tests/e2e/run_under_xvfb.sh" \
    env VETRINA_SCREENSHOT_DISPLAY=1 "$0" "$@"
fi
unset QT_QPA_PLATFORM

mkdir -p "$output"
cd /
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1
windows=$(xdotool search --onlyvisible --pid "$pid" | wc -l)
if [[ "$windows" -ne 1 ]]; then
  echo "the program shows $windows windows: an error box? Is the demo content staged?" >&2
  exit 1
fi

# Points are in window coordinates, the centres of the controls: the main buttons from
# app/MainWindowDesign.h; the panels, centred over the 1024 x 700 background, from
# app/panels/PanelDesign.h; the thumbnail grid from app/album/AlbumDesign.h.
click() {
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 0.3
  xdotool click 1
  sleep 1
}
hover() {
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 0.8
}
away() {
  xdotool mousemove 0 0
  sleep 0.5
}
# The root window, cut to the program's window: the hints are windows of their own.
shoot() {
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -strip \
    -define png:exclude-chunks=date,time -define png:compression-level=9 "$output/$1"
  echo "$output/$1"
}

away
shoot main.png

click 242 522 # ImgAlbum
hover 355 301 # thumbnail 7 of the first page: its description shows under the board
shoot album.png

click 355 301 # the same thumbnail opens the zoom view
away
shoot zoom.png

click 863 645 # ImgZoomClose, back to the album
click 903 617 # ImgAlbumClose
click 186 522 # ImgCompany
away
shoot company.png
