#!/usr/bin/env bash
# Runs a command under a fresh virtual display of its own, so that tests can run side by side:
# 1280 x 1024 unless VETRINA_XVFB_SCREEN gives another size (as 3840x2160). The display takes local connections from any user, since some cases run the
# program as another user.
set -euo pipefail

work=$(mktemp -d)
server=
cleanup() {
  # Only while it runs: the id of an ended process may already name another one.
  if [[ -n "$server" ]] && jobs -pr | grep -qx "$server"; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# One server starts at a time, on a number that neither a lock file nor a socket claims.
exec {lock}>"${TMPDIR:-/tmp}/vetrina-xvfb.lock"
flock "$lock"
number=20
while [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]]; do
  number=$((number + 1))
done
Xvfb ":$number" -screen 0 "${VETRINA_XVFB_SCREEN:-1280x1024}x24" -nolisten tcp -ac -noreset 2>"$work/log" {lock}>&- &
server=$!
export DISPLAY=":$number"
unset XAUTHORITY
for _ in $(seq 600); do
  xdpyinfo >/dev/null 2>&1 && break
  jobs -pr | grep -qx "$server" || break
  sleep 0.05
done
if ! xdpyinfo >/dev/null 2>&1; then
  echo "the virtual display did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi
flock -u "$lock"
exec {lock}>&-
"$@"
