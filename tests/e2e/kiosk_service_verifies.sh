#!/usr/bin/env bash
# The installed kiosk service is one systemd reads without a word, names the installed launcher,
# and the autostart entry starts that service.
set -euo pipefail
build=$1
cmake=$2
command -v systemd-analyze >/dev/null || { echo "no systemd-analyze here"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/usr" >/dev/null
unit=$work/usr/lib/systemd/user/vetrina-kiosk.service
fail() { echo "$*"; exit 1; }
[[ -f "$unit" ]] || fail "no user service in the installed tree"
grep -qx "ExecStart=$work/usr/bin/vetrina --kiosk \$VETRINA_OPTIONS -- \${VETRINA_CONTENT}" "$unit" ||
  fail "the service does not start the installed launcher: $(grep ExecStart "$unit")"
# A user manager's verify wants a runtime folder of its own; the manual page is not installed.
mkdir -m 700 "$work/runtime"
if ! report=$(XDG_RUNTIME_DIR=$work/runtime systemd-analyze --user --man=no verify "$unit" 2>&1) ||
  [[ -n "$report" ]]; then
  fail "systemd-analyze verify: $report"
fi
grep -q '^Exec=.*systemctl --user start vetrina-kiosk.service"$' \
  "$work/usr/share/vetrina/vetrina-kiosk.desktop" || fail "the autostart entry does not start the service"
echo "kiosk service in order"
