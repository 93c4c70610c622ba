#!/usr/bin/env bash
# Clicks and hovers at random over the staged program's window for SOAK_SECONDS (60 by default),
# after a first full pass over the album, and checks that the program stays alive, answers every
# click, and that its resident memory after the soak and a second full pass lies within 5 % of
# what it was after the first pass.
#
# usage: run_under_xvfb.sh soak.sh PROGRAM X11_PROBE
# e.g. SOAK_SECONDS=1800 tests/e2e/run_under_xvfb.sh tests/e2e/soak.sh build/stage/vetrina \
#        build/tests/e2e/x11_probe
# SOAK_SEED fixes the random sequence.
set -euo pipefail
program=$(realpath "$1")
probe=$(realpath "$2")
seconds=${SOAK_SECONDS:-60}
seed=${SOAK_SEED:-$$}
unset QT_QPA_PLATFORM
RANDOM=$seed
echo "soak of $seconds s, seed $seed"

slow=1
[[ $(ldd "$program" 2>/dev/null || true) =~ lib(asan|ubsan) ]] && slow=4
answer_limit_ms=$((10000 * slow))

work=$(mktemp -d)
pid=
# Whether the program still runs: asked of the shell's own jobs, since the id of a process that
# has ended may already name another one.
alive() { [[ -n "$pid" ]] && jobs -pr | grep -qx "$pid"; }
cleanup() {
  alive && kill -9 "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  [[ -s "$work/output" ]] && tail -n 40 "$work/output" >&2
  exit 1
}


rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

(cd / && exec "$program" >"$work/output" 2>&1) &
pid=$!
main=
for _ in $(seq $((600 * slow))); do
  alive || fail "the program ended at start"
  main=$("$probe" windows "$pid" | awk '$2 == "main" && $5 == 1024 && $6 == 700 { print $1 " " $3 " " $4 }')
  [[ -n "$main" ]] && break
  sleep 0.1
done
[[ -n "$main" ]] || fail "no window"
read -r main wx wy <<<"$main"
sleep 1
echo "resident memory at start: $(rss_kb) kB"

clicks=0
# Every click must be answered: the program handles a ping sent after it, and shows no box.
answered() {
  alive || fail "the program ended after $clicks clicks"
  "$probe" ping "$main" "$answer_limit_ms" || fail "click $clicks was not answered"
  if "$probe" windows "$pid" | awk '$2 == "dialog" { found = 1 } END { exit !found }'; then
    fail "a message box came up after click $clicks"
  fi
}

click_at() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
  clicks=$((clicks + 1))
  answered
}

# The design's places (see the hostile-content cases): main buttons, album and zoom buttons.
album=(242 522)
album_next=(175 617)
album_back=(119 617)
album_close=(903 617)
zoom_next=(215 645)
zoom_close=(863 645)
slot1=(205 175)

# A full pass: every album page, then every photo through the zoom view, ending on the start
# screen with the same pictures prepared beside the last one each time.
full_pass() {
  click_at "${album[@]}"
  for _ in 1 2 3; do click_at "${album_next[@]}"; done
  for _ in 1 2 3; do click_at "${album_back[@]}"; done
  click_at "${slot1[@]}"
  for _ in $(seq 49); do click_at "${zoom_next[@]}"; done
  click_at "${zoom_close[@]}"
  click_at "${album_close[@]}"
  sleep 1
}

full_pass
after_pass=$(rss_kb)
echo "resident memory after the first pass: $after_pass kB"

# Random clicks and moves over the whole window, the exit button and its neighbourhood left out.
hovers=0
end=$((SECONDS + seconds))
while ((SECONDS < end)); do
  x=$((RANDOM % 1024))
  y=$((RANDOM % 700))
  if ((x >= 320 && x < 388 && y >= 488 && y < 556)); then
    continue
  fi
  if ((RANDOM % 3 == 0)); then
    xdotool mousemove $((wx + x)) $((wy + y))
    hovers=$((hovers + 1))
  else
    click_at "$x" "$y"
  fi
done
# Back to the main screen: close whatever panel is open, the zoom view first.
for place in zoom_close album_close; do
  declare -n target=$place
  click_at "${target[@]}"
done
click_at 851 521 # the company panel's close button
click_at 863 537 # the contacts panel's close button
# The same pass again, so that both figures are taken with the same pictures held: what differs
# is what the soak left behind.
full_pass
after_soak=$(rss_kb)
echo "resident memory after $seconds s of soak ($clicks clicks, $hovers moves) and a second pass: $after_soak kB"
echo "change: $(awk -v a="$after_pass" -v b="$after_soak" 'BEGIN { printf "%+.2f %%", (b - a) * 100 / a }')"

# The exit button still ends it.
xdotool mousemove $((wx + 354)) $((wy + 522)) click 1
for _ in $(seq $((50 * slow))); do
  alive || break
  sleep 0.1
done
alive && fail "the exit button did not end the program"
wait "$pid" && status=0 || status=$?
pid=
[[ $status -eq 0 ]] || fail "the program ended with code $status"

# A sanitizer's allocator holds freed memory back for a while, so there the figures only inform;
# its leak checker has judged the memory at the exit above.
if ((slow == 1)); then
  awk -v a="$after_pass" -v b="$after_soak" 'BEGIN { d = (b - a) / a; exit !(d <= 0.05 && d >= -0.05) }' ||
    fail "resident memory moved more than 5 %"
else
  echo "memory not judged in a sanitizer build"
fi
echo "soak passed"
