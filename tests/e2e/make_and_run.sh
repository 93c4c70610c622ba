#!/usr/bin/env bash
# Makes a presentation with vetrina-make from camera-like material (upper-case names, a bitmap
# background, a captions file in UTF-8, the company's texts), then runs the made folder's own
# program: the checker finds it in order, a second run writes the same files, the source stays
# as it was, and the program starts without an error box and ends from the exit button.
set -euo pipefail
maker=$1
probe=$2
stage=$(dirname "$maker")
unset QT_QPA_PLATFORM
source "$(dirname "$0")/program_window.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source="$work/camera"
mkdir "$source"
i=0
for photo in "$stage"/Foto/*.jpg; do
  i=$((i + 1))
  name=$(printf 'DSC_%04d' "$i")
  cp "$photo" "$source/$name.JPG"
  echo "$name: Foto n. $i – è così, “bella” & nostra" >>"$source/captions.txt"
done
cp "$stage/Immagini/Sfondo.bmp" "$source/background.bmp"
cp "$stage/Suoni/Sfondo.wav" "$source/music.wav"
cat >"$source/Testi.txt" <<'TEXTS'
title: C h i   s i a m o
paragraph 1: Rossi & Figli torrefà caffè dal 1950.
paragraph 2: Scegliamo i chicchi uno per uno.
paragraph 3: Vendita al banco e spedizioni.
paragraph 4: Sfogliate il nostro album.
signature: La Direzione
office 1: Rossi & Figli S.n.c.
office 2: Via Roma 1
office 3: 20100 Milano (MI)
office 4: Partita IVA: 01234567890
contact 1: Tel. +39 02 000 000
contact 2: Sito internet: www.rossi.example
contact 3: E-mail: info@rossi.example
TEXTS
checksums() { (cd "$1" && find . -type f -exec md5sum {} + | sort); }
before=$(checksums "$source")

status=0
"$maker" "$source" "$work/show" >"$work/report" 2>&1 || status=$?
cat "$work/report"
[[ $status -eq 0 ]] || { echo "vetrina-make ended with $status, expected 0"; exit 1; }
grep -q "Result: everything is in order." "$work/report"
first=$(checksums "$work/show")
"$maker" "$source" "$work/show" >/dev/null 2>&1
[[ "$(checksums "$work/show")" == "$first" ]] || { echo "the second run wrote other files"; exit 1; }
[[ "$(checksums "$source")" == "$before" ]] || { echo "the source folder was changed"; exit 1; }
[[ ! -e "$work/show.partial" && ! -e "$work/show.former" ]] || { echo "work folders left"; exit 1; }

cd /
"$work/show/vetrina" &
pid=$!
trap 'if running; then kill "$pid"; fi; rm -rf "$work"' EXIT
find_window
sleep 1
windows=$("$probe" windows "$pid")
echo "$windows"
[[ $(grep -c . <<<"$windows") -eq 1 ]] || { echo "expected the main window alone"; exit 1; }
exit_by_click_at $((X + 340)) $((Y + 520))
