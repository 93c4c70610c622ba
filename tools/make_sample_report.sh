#!/usr/bin/env bash
# Writes the documentation's sample report: vetrina-check's own words on a copy of the staged
# demo content with a few usual mistakes made in it. A test runs it again and compares, so the
# sample follows the tool.
# Usage: make_sample_report.sh STAGE_FOLDER OUTPUT_FILE
set -euo pipefail
stage=$(cd "$1" && pwd)
output=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The folder as it would be on a stick: the program, its checker and the content.
show=$work/vetrina
mkdir "$show"
cp -r "$stage/Immagini" "$stage/Suoni" "$stage/Ombre" "$stage/Foto" "$stage/Descrizioni.dat" \
  "$show/"

# A photo saved with a zero before its number.
mv "$show/Foto/Immagine 220.jpg" "$show/Foto/Immagine 0220.jpg"
# A description far longer than its boxes: the line of photo 200, the 16th.
long='Vista dal terrazzo al tramonto, con il lago, le colline, i vigneti, il campanile e le barche'
long="$long dei pescatori che rientrano in porto dopo una lunga giornata di lavoro sul lago, mentre"
long="$long le luci del paese si accendono una a una lungo la riva e nelle case sulla collina, e il"
long="$long profumo del pane appena sfornato arriva fino alla piazza, dove i bambini giocano ancora"
awk -v line="$long" 'BEGIN { RS = "\r\n"; ORS = "\r\n" } NR == 16 { $0 = line } { print }' \
  "$stage/Descrizioni.dat" >"$show/Descrizioni.dat"
# A background picture cut short in the copying.
head -c 100000 "$stage/Immagini/Sfondo.bmp" >"$show/Immagini/Sfondo.bmp"
# The company's texts with a key misspelt.
cat >"$show/Testi.txt" <<'TEXTS'
title: L ' a z i e n d a
paragraph 1: Da trent'anni fotografiamo la nostra regione.
paragraph 2: Ogni foto e' stampata e montata a mano.
paragraph 3: Servizi per aziende, matrimoni e cataloghi.
paragraph 4: Sfogliate l'album qui accanto.
signature: La Direzione
office 1: Rossi & Figli S.n.c.
office 2: Via Roma 1
office 3: 20100 Milano (MI)
ofice 4: Partita IVA: 01234567890
contact 1: Tel. +39 02 000 000
contact 2: Sito internet: www.rossi.example
contact 3: E-mail: info@rossi.example
TEXTS

# Run from the folder above, so that the report names the folder as "vetrina/" wherever it lies.
status=0
(cd "$work" && QT_QPA_PLATFORM=offscreen "$stage/vetrina-check" vetrina/) >"$work/report" \
  2>/dev/null || status=$?
# Errors were made on purpose: 2 is the expected answer, anything else is a fault.
if [[ $status -ne 2 ]]; then
  echo "vetrina-check ended with $status, not 2 (errors)" >&2
  exit 1
fi
mv "$work/report" "$output"
