#!/usr/bin/env bash
# Makes an album of 37 photos with vetrina-make, captions in Polish with colour emoji, and the
# interface in English; runs the made folder's program: three pages, the album and the zoom stop
# at photo 221, the emoji shows in colour on hover and in the zoom, the titles are English.
set -euo pipefail
maker=$1
probe=$2
stage=$(dirname "$maker")
unset QT_QPA_PLATFORM
source "$(dirname "$0")/program_window.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source="$work/photos"
mkdir "$source"
for i in $(seq 37); do
  name=$(printf 'IMG_%04d' "$i")
  cp "$stage/Foto/Immagine $((184 + (i - 1) % 50 + 1)).jpg" "$source/$name.jpg"
  echo "$name: Widok z Łodzi 🍷🍷🍷 numer $i" >>"$source/captions.txt"
done
printf 'language: en\n' >"$source/Testi.txt"
status=0
"$maker" "$source" "$work/show" >"$work/report" 2>&1 || status=$?
[[ $status -le 1 ]] || { cat "$work/report"; echo "vetrina-make ended with $status"; exit 1; }
grep -q "photos: 37" "$work/show/Album.txt" || { echo "no album file of 37 photos"; exit 1; }
grep -q "descriptions: utf-8" "$work/show/Album.txt" || { echo "the captions are not UTF-8"; exit 1; }

cd /
"$work/show/vetrina" &
pid=$!
trap 'if running; then kill "$pid"; fi; rm -rf "$work"' EXIT
find_window
sleep 1

click_at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.3; xdotool click 1; sleep 1; }
point_at() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 1; }
# True when the window's pixel is the arrows' yellow.
yellow() {
  local c
  c=$("$probe" pixels $((X + $1)) $((Y + $2)))
  (( 16#${c:0:2} > 200 && 16#${c:2:2} > 200 && 16#${c:4:2} < 180 ))
}
# True when some pixel of the band is the red of the wine emoji.
red_in_band() {
  local points=() x y
  for ((y = $2; y < $2 + 16; y += 2)); do
    for ((x = $1; x < $1 + $3; x += 1)); do points+=($((X + x)) $((Y + y))); done
  done
  "$probe" pixels "${points[@]}" |
    awk 'function hx(s) { return 16 * (index("0123456789ABCDEF", substr(s, 1, 1)) - 1) + index("0123456789ABCDEF", substr(s, 2, 1)) - 1 }
         { r = hx(substr($1, 1, 2)); g = hx(substr($1, 3, 2));
           b = hx(substr($1, 5, 2)); if (r > 140 && g < 90 && b < 110) found = 1 }
         END { exit !found }'
}
# The rightmost pixel of a title's yellow in a band of the window.
title_end() {
  local points=() x y
  for ((x = $1; x < $1 + 260; x += 1)); do
    for ((y = $2; y < $2 + 12; y += 3)); do points+=($((X + x)) $((Y + y))); done
  done
  "$probe" pixels "${points[@]}" |
    awk -v first="$1" 'function hx(s) { return 16 * (index("0123456789ABCDEF", substr(s, 1, 1)) - 1) + index("0123456789ABCDEF", substr(s, 2, 1)) - 1 }
         { r = hx(substr($1, 1, 2)); g = hx(substr($1, 3, 2));
           b = hx(substr($1, 5, 2)); if (r > 150 && g > 150 && b < 90) last = NR }
         END { print first + int((last - 1) / 4) }'
}

# The colour emoji come from a font of their own; without one only the album's steps are looked at.
emoji=yes
if ! fc-list ':charset=1f377' family | grep -q .; then
  echo "no colour emoji font (fonts-noto-color-emoji): the captions' emoji are not looked at"
  emoji=
fi
red_in() { [[ -z $emoji ]] || red_in_band "$@"; }

# The album panel lies centred over the window: its controls at (71, 41) plus their place.
slot_x() { echo $((71 + 40 + 2 + 24 + 152 * (($1 - 1) % 5) + 68)); }
slot_y() { echo $((41 + 64 + 2 + 16 + 128 * (($1 - 1) / 5) + 52)); }
click_at 242 522
yellow 157 600 || { echo "page 1 offers no next arrow"; exit 1; }
# "O u r   p h o t o s" ends well before the design's "L e   n o s t r e   f o t o" (131 pixels).
end=$(title_end 95 60)
echo "album title ends at $end"
(( end > 120 && end < 95 + 120 )) || { echo "the album title is not the English one"; exit 1; }
point_at "$(slot_x 1)" "$(slot_y 1)"
red_in 207 507 400 || { echo "no colour emoji in the album's description"; exit 1; }
click_at 175 617
click_at 175 617
yellow 101 600 || { echo "page 3 offers no back arrow"; exit 1; }
! yellow 157 600 || { echo "page 3 still offers a next arrow"; exit 1; }
# Slot 8 lies past photo 221: a click on it opens nothing.
click_at "$(slot_x 8)" "$(slot_y 8)"
yellow 157 600 && { echo "a click past the album opened the zoom view"; exit 1; }
yellow 101 600 || { echo "the album page went away after a click past the album"; exit 1; }
click_at "$(slot_x 7)" "$(slot_y 7)"
# The zoom panel: its controls at (111, 13) plus their place.
yellow 141 628 || { echo "the zoom view of photo 221 offers no back arrow"; exit 1; }
! yellow 197 628 || { echo "the zoom view of photo 221 offers a next arrow"; exit 1; }
red_in 279 559 400 || { echo "no colour emoji in the zoom's description"; exit 1; }
click_at 159 645
yellow 197 628 || { echo "photo 220 offers no next arrow"; exit 1; }
# Close the zoom, close the album, then exit.
click_at $((111 + 728 + 24)) $((13 + 608 + 24))
click_at $((71 + 808 + 24)) $((41 + 552 + 24))
exit_by_click_at $((X + 340)) $((Y + 520))
