#!/usr/bin/env bash
# vetrina --kiosk --check: ready for a shop's own folder in order, named or from the service's
# settings; not ready for a folder with an error, a missing one or the program's own folder.
set -euo pipefail
program=$1
stage=$(dirname "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME/.config/vetrina" "$HOME/.config/autostart"
fail() { echo "$*"; exit 1; }

show="$work/the shop"
mkdir "$show"
cp -r "$stage"/. "$show"/
rm -f "$show"/vetrina "$show"/vetrina-check "$show"/vetrina-make
bad=$work/bad
cp -r "$show" "$bad"
photo=$(find "$bad/Foto" -name '*.jpg' | head -n 1)
echo "not a picture" >"$photo"

# case: arguments, expected exit code, a line the report holds
expect() {
  local code=$1 line=$2
  shift 2
  local report status=0
  report=$("$program" --kiosk --check "$@" 2>/dev/null) || status=$?
  [[ $status == "$code" ]] || fail "--check $*: exit code $status, not $code: $report"
  grep -qF -- "$line" <<<"$report" || fail "--check $*: no \"$line\" in: $report"
}
expect 0 "The kiosk is ready." "$show"
expect 0 "Would run:      $(realpath "$program") --kiosk --hours 20:00-02:00 '$show/'" \
  --hours 20:00-02:00 "$show"
expect 1 "error: ${photo#"$bad/"}: " "$bad"
expect 1 "the program's own folder" "$stage"
# Without a folder, the service's: its default in the home folder, or its settings file's.
expect 1 "Content folder: $HOME/vetrina-content (from the service's default)"
expect 1 "there is no such folder"
echo "VETRINA_CONTENT=\"$show\"" >"$HOME/.config/vetrina/kiosk.conf"
expect 0 "Content folder: $show (from $HOME/.config/vetrina/kiosk.conf)"
echo "kiosk set-up check in order"
