#!/usr/bin/env bash
# The installed tree holds the three commands, their manual pages, the documentation folder and a
# menu entry that takes a folder; and the installed vetrina-make runs from its link.
set -euo pipefail
build=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/usr" >/dev/null

fail() { echo "$*"; exit 1; }
for file in bin/vetrina bin/vetrina-check bin/vetrina-make \
  lib/vetrina/vetrina lib/vetrina/vetrina-check lib/vetrina/vetrina-make \
  share/man/man1/vetrina.1.gz share/man/man1/vetrina-check.1.gz share/man/man1/vetrina-make.1.gz \
  share/doc/vetrina/README.md share/doc/vetrina/copyright share/doc/vetrina/changelog.gz \
  share/doc/vetrina/docs/content-folder.md share/doc/vetrina/docs/sample-report.txt; do
  [[ -e "$work/usr/$file" ]] || fail "missing from the installed tree: $file"
done
for page in vetrina vetrina-check vetrina-make; do
  # A page that groff cannot read shows nothing useful; its warnings count as faults.
  warnings=$(zcat "$work/usr/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1 || true)
  [[ -z "$warnings" ]] || fail "manual page $page: $warnings"
done
grep -qx 'Exec=vetrina %f' "$work/usr/share/applications/vetrina.desktop" ||
  fail "the menu entry does not take a folder"
grep -qx 'MimeType=inode/directory;' "$work/usr/share/applications/vetrina.desktop" ||
  fail "the menu entry is not offered for folders"
"$work/usr/bin/vetrina-make" --help | grep -q "Usage: vetrina-make SOURCE OUTPUT" ||
  fail "vetrina-make does not run from its link"
"$work/usr/bin/vetrina" --help | grep -q "Usage: vetrina \[options\] \[folder\]" ||
  fail "vetrina does not tell its usage"
echo "installed tree in order"
