#!/usr/bin/env bash
# Runs a copy of the executable that has no content beside it on a content folder named on its
# command line: the window shows that folder's background and ends from the exit button.
set -euo pipefail
program=$1
probe=$2
unset QT_QPA_PLATFORM
source "$(dirname "$0")/program_window.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/my show"
cp "$program" "$work/bin/vetrina"
stage=$(dirname "$program")
cp -r "$stage/Suoni" "$stage/Foto" "$stage/Ombre" "$stage/Descrizioni.dat" "$work/my show/"
mkdir "$work/my show/Immagini"
# A 1024 x 700 background of one colour, RGB 30, 120, 200, as a 24-bit bitmap.
python3 - "$work/my show/Immagini/Sfondo.bmp" <<'PY'
import struct, sys
w, h = 1024, 700
row = bytes([200, 120, 30]) * w
data = row * h
header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(header + info + data)
PY

cd /  # a relative folder would be resolved here; this one is absolute
"$work/bin/vetrina" "$work/my show" &
pid=$!
trap 'if running; then kill "$pid"; fi; rm -rf "$work"' EXIT

find_window
sleep 1
# Only the main window: a missing content file would have raised a message box.
windows=$("$probe" windows "$pid")
echo "$windows"
if [[ $(grep -c . <<<"$windows") -ne 1 ]]; then
  echo "expected the main window alone"
  exit 1
fi
colour=$("$probe" pixels $((X + 20)) $((Y + 20)))
echo "background at 20,20: $colour"
[[ "$colour" == "1E78C8" ]] || { echo "expected the folder's background 1E78C8"; exit 1; }

exit_by_click_at $((X + 340)) $((Y + 520))
