#!/usr/bin/env bash
# Without a display to open its window on, the staged program says so in one line and ends with
# code 1: no DISPLAY at all, and a display that turns it away (its own virtual one, asked without
# the cookie). A platform that needs no display still starts.
#
# usage: run_under_xvfb.sh no_display.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No compositor's default socket either.
mkdir -m 700 "$work/runtime"
: >"$work/no-cookie"

failed=0
# expect_refusal WHAT PATTERN ENV...: the program, run with ENV, ends with 1 and prints one line
# matching PATTERN.
expect_refusal() {
  local what=$1 line=$2 status=0
  shift 2
  (cd / && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" XDG_RUNTIME_DIR="$work/runtime" \
    timeout 60 "$program" >"$work/out" 2>"$work/err") || status=$?
  if [[ $status -ne 1 || -s "$work/out" || $(wc -l <"$work/err") -ne 1 ||
    "$(cat "$work/err")" != $line ]]; then
    echo "FAILED ($what): ended with $status, printed:" >&2
    cat "$work/out" "$work/err" >&2
    failed=1
  else
    echo "$what: $(cat "$work/err")"
  fi
}

expect_refusal "no DISPLAY" \
  "vetrina: no graphical display (DISPLAY is not set); start it from a desktop session" \
  -u DISPLAY
expect_refusal "a display that turns it away" \
  "vetrina: the graphical display $DISPLAY cannot be reached*; start it from a desktop session" \
  XAUTHORITY="$work/no-cookie"

# Offscreen needs no display: the program runs until it is ended.
status=0
(cd / && exec env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
  timeout 5 "$program" >"$work/out" 2>&1) || status=$?
if [[ $status -ne 124 ]]; then
  echo "FAILED (offscreen): ended with $status before it was ended, printed:" >&2
  cat "$work/out" >&2
  failed=1
fi
exit $failed
