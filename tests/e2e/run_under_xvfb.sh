#!/usr/bin/env bash
# Runs a command under a virtual display of its own: 1280 x 1024 unless VETRINA_XVFB_SCREEN gives
# another size (as 3840x2160). The server picks a free display number itself, so that runs side
# by side, of one user or of several, never meet; it admits only clients holding the cookie in
# the private authority file that XAUTHORITY names for the command. A command that runs a program
# as another user hands that user a copy of the file.
#
# usage: run_under_xvfb.sh COMMAND [ARGUMENT...]
# Ends with the command's code, or 1 when the display does not start or ends before the command.
set -euo pipefail

work=$(mktemp -d)
server=
# Whether our server still runs: asked of the shell's own jobs, since the id of an ended
# process may already name another one.
server_runs() { [[ -n "$server" ]] && jobs -pr | grep -qx "$server"; }
cleanup() {
  if server_runs; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cookie=$(mcookie 2>/dev/null || od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
# The server reads every cookie of its file whatever display it names; the clients' file, made
# once the number is known, names ours alone.
server_auth=$work/server-authority
export XAUTHORITY=$work/authority
: >"$server_auth"
: >"$XAUTHORITY"
xauth -q -f "$server_auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"

# The server writes its display number to the file once it takes connections.
unset DISPLAY WAYLAND_DISPLAY
Xvfb -displayfd 3 -auth "$server_auth" -screen 0 "${VETRINA_XVFB_SCREEN:-1280x1024}x24" \
  -nolisten tcp -noreset 3>"$work/display" 2>"$work/log" &
server=$!
for _ in $(seq 600); do
  [[ $(wc -l <"$work/display") -ge 1 ]] && break
  server_runs || break
  sleep 0.05
done
number=$(tr -d '[:space:]' <"$work/display")
if [[ "$number" =~ ^[0-9]+$ ]]; then
  export DISPLAY=:$number
  xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
fi
if [[ -z "${DISPLAY:-}" ]] || ! server_runs || ! xdpyinfo >/dev/null 2>&1; then
  echo "the virtual display did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi

status=0
"$@" || status=$?
if ! server_runs; then
  echo "the virtual display $DISPLAY ended before the command did:" >&2
  cat "$work/log" >&2
  exit 1
fi
exit "$status"
