#!/usr/bin/env bash
# The kiosk's content on a stick, changed while it runs: a photo with an error is refused and the
# copy goes on; good content is switched to at the return to the start, on a window exactly the
# screen again; the stick pulled changes nothing on screen.
set -euo pipefail
program=$1
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
source "$(dirname "$0")/program_window.sh"

work=$(mktemp -d)
export XDG_CACHE_HOME=$work/cache
stick=$work/stick
mkdir "$stick"
stage=$(dirname "$program")
cp -r "$stage"/. "$stick"/
rm -f "$stick"/vetrina "$stick"/vetrina-check "$stick"/vetrina-make

read_screen_size
cd /
"$program" --kiosk --idle-minutes 1 "$stick" 2>"$work/kiosk.log" &
pid=$!
trap 'if running; then kill "$pid"; fi; rm -rf "$work"' EXIT
find_window
expect_window_covers_screen

fail() { echo "$*"; cat "$work/kiosk.log"; exit 1; }
# Waits up to so many seconds for a line of the kiosk's log.
expect_line() {
  for _ in $(seq $(($2 * 10))); do
    grep -qF -- "$1" "$work/kiosk.log" && { echo "kiosk: $1"; return; }
    running || fail "the kiosk ended waiting for \"$1\""
    sleep 0.1
  done
  fail "no \"$1\" within $2 s"
}
expect_line "running from a copy of $stick/ in $XDG_CACHE_HOME/vetrina/kiosk/1/" 5

photo=$(find "$stick/Foto" -name '*.jpg' | head -n 1)
cp "$photo" "$work/photo.jpg"
echo "not a picture" >"$photo"
expect_line "new content refused, the last good one goes on: Foto/" 30

cp "$work/photo.jpg" "$photo"
printf 'title: Forno Bianchi\n' >"$stick/Testi.txt"
expect_line "new content checked: switched to at the next return to the start" 30
grep -qF "switching to the new content" "$work/kiosk.log" &&
  fail "switched before the return to the start"
# A minute after the start nobody was there.
expect_line "switched to the new content" 90
[[ -f $(echo "$XDG_CACHE_HOME"/vetrina/kiosk/*/Testi.txt) ]] || fail "the new copy is not in the cache"
[[ $(ls "$XDG_CACHE_HOME/vetrina/kiosk" | wc -l) == 1 ]] || fail "old copies left in the cache"
find_window
expect_window_covers_screen

rm -rf "$stick"
expect_line "the content folder is gone: its copy goes on" 15
sleep 1
running || fail "the kiosk ended with its stick"
find_window
expect_window_covers_screen
echo "content switched at the return to the start, refused with an error, kept without its stick"
