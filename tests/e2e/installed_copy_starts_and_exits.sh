#!/usr/bin/env bash
# Installs the program into a temporary prefix, moves that folder elsewhere and starts the moved
# copy the way its menu entry does. The copy must find every content file beside its executable
# (no error box), show its window centred on the 1280 x 1024 screen and end from the exit button.
set -euo pipefail
build=$1
cmake=${2:-cmake}
unset QT_QPA_PLATFORM

work=$(mktemp -d)
pid=""
trap '[[ -z "$pid" ]] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
  echo "$*"
  exit 1
}

"$cmake" --install "$build" --prefix "$work/installed" >/dev/null
cp -a "$work/installed" "$work/copy"
rm -rf "$work/installed" # nothing may lead back to where it was installed
copy=$work/copy

entry=$copy/share/applications/vetrina.desktop
for file in "$entry" "$copy"/share/icons/hicolor/{16x16,48x48,256x256}/apps/vetrina.png; do
  [[ -f "$file" ]] || fail "missing from the installed folder: ${file#"$copy"/}"
done
# Started from the menu, with no folder given: the main entry's command, not one of its
# actions', without the field codes the launcher drops.
command=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$entry" | sed 's/ *%[fFuU]//g')
[[ -n "$command" ]] || fail "the menu entry has no Exec line"

cd / # the program must not depend on the current folder
# Unquoted on purpose: the Exec line is a command and its arguments.
# shellcheck disable=SC2086
PATH="$copy/bin:$PATH" $command &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[[ "$(readlink "/proc/$pid/exe")" == "$copy/lib/vetrina/vetrina" ]] ||
  fail "the running program is $(readlink "/proc/$pid/exe"), not the copy's"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
[[ "$X,$Y" == "128,162" && "$WIDTH x $HEIGHT" == "1024 x 700" ]] ||
  fail "expected 1024x700 at 128,162"

# A content file that cannot be read shows an error box: a second window of the program.
sleep 1
windows=$(xdotool search --onlyvisible --pid "$pid" | wc -l)
[[ "$windows" -eq 1 ]] || fail "$windows windows open: the copy did not find all its content"

xdotool mousemove $((X + 328)) $((Y + 496))
sleep 0.3
xdotool click 1
for _ in $(seq 50); do
  if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    pid=""
    echo "program ended with $status"
    exit "$status"
  fi
  sleep 0.1
done
fail "program still running after the exit click"
