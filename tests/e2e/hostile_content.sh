#!/usr/bin/env bash
# Runs the staged program from a read-only copy of its folder with one content file broken, and
# checks that it starts, shows exactly the expected message boxes (or the blank view), keeps
# answering, ends from the exit button within two seconds with code 0, and writes nothing.
#
# usage: hostile_content.sh PROGRAM X11_PROBE MAKE_HOSTILE_JPEG BOX_TEXT_LOGGER CASE
# Needs a display (run_under_xvfb.sh). Ends with 77 when the case cannot be run here. The box
# text logger is preloaded into the program to tell what each message box says.
set -euo pipefail
program=$1
probe=$2
make_jpeg=$3
box_logger=$4
wanted=$5
unset QT_QPA_PLATFORM
stage=$(cd "$(dirname "$program")" && pwd)
skip=77

case_names=()
declare -A case_break case_visit
hostile_case() {
  case_names+=("$1")
  case_break[$1]=$2
  case_visit[$1]=$3
}

# --- the cases ---------------------------------------------------------------------------------
# hostile_case NAME 'how the copy is broken' 'what the visit does and expects'
# In both, "@" stands for the program folder of the copy (ending in "/"). Break steps run inside
# that folder. Visit steps: start [BOX...], click BUTTON [BOX...], hover PLACE,
# view VIEW blank|picture, limit MS, exit_by_button, exit_album, exit_zoom_and_album; a BOX is
# the exact text of one message box, in order.
hostile_case desc-missing 'rm Descrizioni.dat' \
  'start "Cannot open file @Descrizioni.dat."; click ImgAlbum; view slot1 picture; exit_album'
hostile_case desc-folder 'rm Descrizioni.dat; mkdir Descrizioni.dat' \
  'start "Cannot open file @Descrizioni.dat."; exit_by_button'
hostile_case desc-unreadable 'chmod 000 Descrizioni.dat; as_other_user' \
  'start "Cannot open file @Descrizioni.dat."; click ImgAlbum; exit_album'
hostile_case desc-empty ': >Descrizioni.dat' \
  'start; click ImgAlbum; hover slot1; view slot1 picture; exit_album'
hostile_case desc-garbage 'garbage Descrizioni.dat 65536' \
  'start; click ImgAlbum; hover slot1; click slot1; view zoom picture; exit_zoom_and_album'
hostile_case desc-200mb 'huge_descriptions Descrizioni.dat' \
  'start; click ImgAlbum; hover slot2; exit_album'
hostile_case desc-fifo 'rm Descrizioni.dat; mkfifo Descrizioni.dat' \
  'start "Cannot open file @Descrizioni.dat."; exit_by_button'
hostile_case desc-link-loop 'rm Descrizioni.dat; ln -s Descrizioni.dat Descrizioni.dat' \
  'start "Cannot open file @Descrizioni.dat."; exit_by_button'
hostile_case desc-endless 'rm Descrizioni.dat; ln -s /proc/self/pagemap Descrizioni.dat' \
  'start "Cannot open file @Descrizioni.dat."; click ImgAlbum; view slot1 picture; exit_album'
hostile_case desc-line-feeds 'line_feeds Descrizioni.dat 200' \
  'start; click ImgAlbum; hover slot1; click slot1; view zoom picture; exit_zoom_and_album'
hostile_case desc-long-line 'long_line Descrizioni.dat 150' \
  'start; click ImgAlbum; hover slot1; hover slot2; hover slot1; click slot1; exit_zoom_and_album'
hostile_case desc-letter-case 'mv Descrizioni.dat dEsCrIzIoNi.DaT' \
  'start; click ImgAlbum; hover slot1; exit_album'

hostile_case bmp-missing 'rm Immagini/Sfondo.bmp' \
  'start "Cannot open file @Immagini/Sfondo.bmp."; view background blank; exit_by_button'
hostile_case bmp-folder-missing 'rm -r Immagini' \
  'start "Cannot open file @Immagini/Sfondo.bmp."; exit_by_button'
hostile_case bmp-folder 'rm Immagini/Sfondo.bmp; mkdir Immagini/Sfondo.bmp' \
  'start "Cannot open file @Immagini/Sfondo.bmp."; exit_by_button'
hostile_case bmp-unreadable 'chmod 000 Immagini/Sfondo.bmp; as_other_user' \
  'start "Cannot open file @Immagini/Sfondo.bmp."; view background blank; exit_by_button'
hostile_case bmp-empty ': >Immagini/Sfondo.bmp' \
  'start; view background blank; exit_by_button'
hostile_case bmp-short-header 'truncate -s 10 Immagini/Sfondo.bmp' \
  'start "Stream read error."; view background blank; exit_by_button'
hostile_case bmp-truncated 'truncate -s 100000 Immagini/Sfondo.bmp' \
  'start "Stream read error."; view background blank; exit_by_button'
hostile_case bmp-offset-past-end \
  "printf '\\xff\\xff\\xff\\x7f' | dd of=Immagini/Sfondo.bmp bs=1 seek=10 conv=notrunc status=none" \
  'start "Stream read error."; view background blank; exit_by_button'
hostile_case bmp-wrong-format 'cp "Ombre/Immagine 185.jpg" Immagini/Sfondo.bmp' \
  'start "Bitmap image is not valid."; view background blank; exit_by_button'
hostile_case bmp-absurd-size 'absurd_bitmap Immagini/Sfondo.bmp' \
  'start "Bitmap image is not valid."; view background blank; exit_by_button'
hostile_case bmp-fifo 'rm Immagini/Sfondo.bmp; mkfifo Immagini/Sfondo.bmp' \
  'start "Cannot open file @Immagini/Sfondo.bmp."; exit_by_button'
hostile_case bmp-endless 'rm Immagini/Sfondo.bmp; ln -s /proc/self/pagemap Immagini/Sfondo.bmp' \
  'start; view background blank; exit_by_button'
hostile_case bmp-letter-case 'mv Immagini IMMAGINI; mv IMMAGINI/Sfondo.bmp IMMAGINI/sfondo.BMP' \
  'start; view background picture; exit_by_button'

hostile_case music-missing 'rm Suoni/Sfondo.wav' \
  'start "Cannot open @Suoni/Sfondo.wav: the file does not exist."; click ImgAlbum; view slot1 picture; exit_album'
hostile_case music-garbage 'garbage Suoni/Sfondo.wav 200000' \
  'start "Cannot open @Suoni/Sfondo.wav: the file is not a sound file."; click ImgAudioOn; click ImgAudioOff; exit_by_button'
hostile_case music-fifo 'rm Suoni/Sfondo.wav; mkfifo Suoni/Sfondo.wav' \
  'start "Cannot open @Suoni/Sfondo.wav: it is not an ordinary file."; exit_by_button'
hostile_case music-endless 'rm Suoni/Sfondo.wav; ln -s /proc/self/pagemap Suoni/Sfondo.wav' \
  'start "Cannot open @Suoni/Sfondo.wav: the file is empty."; click ImgAudioOn; exit_by_button'
hostile_case music-hour-exit-at-once 'long_music Suoni/Sfondo.wav 3600' \
  'exit_limit 1000; start; exit_by_button'
hostile_case hover-endless 'rm Suoni/Mouse.wav; ln -s /proc/self/pagemap Suoni/Mouse.wav' \
  'start "Cannot open @Suoni/Mouse.wav: the file is empty."; click ImgAlbum; hover slot1; exit_album'
hostile_case click-endless 'rm Suoni/Click.mp3; ln -s /proc/self/pagemap Suoni/Click.mp3' \
  'start "Cannot open @Suoni/Click.mp3: the file is empty."; click ImgInfo; click InfoClose; exit_by_button'
hostile_case music-truncated 'truncate -s 1000 Suoni/Sfondo.wav' \
  'start; click ImgAlbum; exit_album'
hostile_case hover-folder 'rm Suoni/Mouse.wav; mkdir Suoni/Mouse.wav' \
  'start "Cannot open @Suoni/Mouse.wav: it is a folder, not a file."; click ImgAlbum; hover slot1; hover slot2; exit_album'
hostile_case click-empty ': >Suoni/Click.mp3' \
  'start "Cannot open @Suoni/Click.mp3: the file is empty."; click ImgInfo; click InfoClose; exit_by_button'
hostile_case click-unreadable 'chmod 000 Suoni/Click.mp3; as_other_user' \
  'start "Cannot open @Suoni/Click.mp3: there is no permission to read the file."; click ImgCompany; click CompanyClose; exit_by_button'
hostile_case click-link-loop 'rm Suoni/Click.mp3; ln -s Click.mp3 Suoni/Click.mp3' \
  'start "Cannot open @Suoni/Click.mp3: the file cannot be read."; exit_by_button'

hostile_case thumb-missing 'rm "Ombre/Immagine 185.jpg"' \
  'start; click ImgAlbum; view slot1 blank; view slot2 picture; exit_album'
hostile_case thumb-folder 'rm "Ombre/Immagine 185.jpg"; mkdir "Ombre/Immagine 185.jpg"' \
  'start; click ImgAlbum; view slot1 blank; view slot2 picture; exit_album'
hostile_case thumb-unreadable 'chmod 000 "Ombre/Immagine 186.jpg"; as_other_user' \
  'start; click ImgAlbum "Cannot open file @Ombre/Immagine 186.jpg."; view slot1 picture; view slot2 blank; view slot3 picture; exit_album'
hostile_case thumb-fifo 'rm "Ombre/Immagine 186.jpg"; mkfifo "Ombre/Immagine 186.jpg"' \
  'start; click ImgAlbum "Cannot open file @Ombre/Immagine 186.jpg."; view slot1 picture; view slot2 blank; view slot3 picture; exit_album'
hostile_case thumb-empty ': >"Ombre/Immagine 185.jpg"' \
  'start; click ImgAlbum; view slot1 blank; view slot2 picture; exit_album'
hostile_case thumb-truncated 'truncate -s 3000 "Ombre/Immagine 185.jpg"' \
  'start; click ImgAlbum; view slot1 picture; exit_album'
hostile_case thumb-wrong-format 'head -c 4000 Immagini/Sfondo.bmp >"Ombre/Immagine 185.jpg"' \
  'start; click ImgAlbum; view slot1 blank; view slot2 picture; exit_album'
hostile_case thumb-garbage 'garbage "Ombre/Immagine 185.jpg" 30000' \
  'start; click ImgAlbum; view slot1 blank; exit_album'
hostile_case thumb-giant-declared 'jpeg giant "Ombre/Immagine 185.jpg" 65500 65500' \
  'start; limit 2000; click ImgAlbum; view slot2 picture; click slot1; exit_zoom_and_album'
hostile_case thumbs-giant-page 'giant_thumbnails' \
  'start; mark_memory; click ImgAlbum; view slot1 picture; view slot3 blank; memory_within 16; click AlbumNext; mark_memory; click AlbumBack; view slot1 picture; memory_within 16; exit_album'
hostile_case thumb-link-loop 'rm "Ombre/Immagine 185.jpg"; ln -s "Immagine 185.jpg" "Ombre/Immagine 185.jpg"' \
  'start; click ImgAlbum; view slot1 blank; view slot2 picture; exit_album'
hostile_case thumbs-folder-missing 'rm -r Ombre' \
  'start; click ImgAlbum; view slot1 blank; view slot15 blank; click slot15; view zoom picture; exit_zoom_and_album'
hostile_case thumb-endless 'rm "Ombre/Immagine 186.jpg"; ln -s /proc/self/pagemap "Ombre/Immagine 186.jpg"' \
  'start; click ImgAlbum "Cannot open file @Ombre/Immagine 186.jpg."; view slot1 picture; view slot2 blank; view slot3 picture; exit_album'
hostile_case thumb-letter-case 'mv Ombre oMbRe; mv "oMbRe/Immagine 185.jpg" "oMbRe/IMMAGINE 185.JPG"' \
  'start; click ImgAlbum; view slot1 picture; exit_album'

hostile_case photo-missing 'rm "Foto/Immagine 185.jpg"' \
  'start; click ImgAlbum; click slot1; view zoom blank; click ZoomNext; view zoom picture; click ZoomBack; view zoom picture; exit_zoom_and_album'
hostile_case photo-unreadable 'chmod 000 "Foto/Immagine 186.jpg"; as_other_user' \
  'start; click ImgAlbum; click slot2 "Cannot open file @Foto/Immagine 186.jpg."; view zoom blank; click ZoomBack; view zoom picture; exit_zoom_and_album'
hostile_case photo-fifo 'rm "Foto/Immagine 185.jpg"; mkfifo "Foto/Immagine 185.jpg"' \
  'start; click ImgAlbum; click slot1 "Cannot open file @Foto/Immagine 185.jpg."; click ZoomNext; view zoom picture; exit_zoom_and_album'
hostile_case photo-giant-declared 'jpeg giant "Foto/Immagine 185.jpg" 65500 65500' \
  'start; limit 2000; click ImgAlbum; click slot1; click ZoomNext; view zoom picture; exit_zoom_and_album'
hostile_case photo-many-scans 'jpeg scans "Foto/Immagine 185.jpg" 4096 4096 3000' \
  'start; limit 1000; click ImgAlbum; click slot1; view zoom blank; click ZoomNext; view zoom picture; exit_zoom_and_album'
hostile_case thumb-many-scans 'jpeg scans "Ombre/Immagine 185.jpg" 4096 4096 3000' \
  'start; limit 1000; click ImgAlbum; view slot1 blank; view slot2 picture; exit_album'
hostile_case photo-endless 'rm "Foto/Immagine 185.jpg"; ln -s /proc/self/pagemap "Foto/Immagine 185.jpg"' \
  'start; click ImgAlbum; click slot1 "Cannot open file @Foto/Immagine 185.jpg."; view zoom blank; click ZoomNext; view zoom picture; exit_zoom_and_album'
hostile_case photo-wrong-format 'cp Suoni/Mouse.wav "Foto/Immagine 185.jpg"' \
  'start; click ImgAlbum; click slot1; view zoom blank; exit_zoom_and_album'

# The executable in a folder whose path is longer than the system reads back (4096 bytes).
hostile_case long-program-path ':' \
  'start_from_deep_folder "Cannot read the program'"'"'s own path: File name too long."'
# -----------------------------------------------------------------------------------------------

if [[ -z "${case_break[$wanted]+set}" ]]; then
  echo "no case named $wanted; the cases: ${case_names[*]}" >&2
  exit 2
fi

# Sanitizer builds run slower; the limits grow with them, the exit limit included.
slow=1
[[ $(ldd "$program" 2>/dev/null || true) =~ lib(asan|ubsan) ]] && slow=4
answer_limit_ms=$((10000 * slow))
exit_limit_tenths=$((20 * slow))

work=$(mktemp -d)
chmod 755 "$work"
copy=$work/program
pid=
# Whether the program still runs: asked of the shell's own jobs, since the id of a process that
# has ended may already name another one.
alive() { [[ -n "$pid" ]] && jobs -pr | grep -qx "$pid"; }
cleanup() {
  trap - ERR
  alive && kill -9 "$pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED ($wanted): $*" >&2
  if [[ -s "$work/output" ]]; then
    echo "--- the program's output:" >&2
    tail -n 40 "$work/output" >&2
  fi
  exit 1
}

# --- break steps ---

other_user=false
as_other_user() { other_user=true; }

# Random bytes that begin like nothing in particular.
garbage() { head -c "$2" /dev/urandom | tr '\377' '\001' >"$1"; }

# 200 MB of description lines of 100 bytes each, CR LF ended.
huge_descriptions() {
  local line block
  line="$(printf 'Descrizione lunghissima %.0s' 1 2 3 4)"
  line="${line:0:98}"$'\r'
  for _ in $(seq 10000); do block+="$line"$'\n'; done
  for _ in $(seq 200); do printf '%s' "$block"; done >"$1"
}

# MB megabytes of nothing but line feeds.
line_feeds() { head -c "$(($2 << 20))" /dev/zero | tr '\0' '\n' >"$1"; }

# A first line of MB megabytes without a space, then the usual lines.
long_line() {
  local rest
  rest=$(tail -n +2 "$1")
  { head -c "$(($2 << 20))" /dev/zero | tr '\0' 'x'; printf '\r\n%s' "$rest"; } >"$1"
}

# SECONDS of quiet stereo music at 44100 Hz, 16-bit: a WAV header and zero samples.
long_music() {
  local bytes=$(($2 * 44100 * 4))
  {
    printf 'RIFF'; le32 $((bytes + 36)); printf 'WAVEfmt '; le32 16
    printf '\x01\x00\x02\x00'; le32 44100; le32 $((44100 * 4)); printf '\x04\x00\x10\x00'
    printf 'data'; le32 "$bytes"
    head -c "$bytes" /dev/zero
  } >"$1"
}
le32() {
  local n=$1
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((n & 255)) $((n >> 8 & 255)) $((n >> 16 & 255)) $((n >> 24 & 255)))"
}

# A bitmap header declaring 1,000,000 x 1,000,000 pixels of 24 bits, followed by a little data.
absurd_bitmap() {
  {
    printf 'BM\x36\x00\x01\x00\x00\x00\x00\x00\x36\x00\x00\x00'
    printf '\x28\x00\x00\x00\x40\x42\x0f\x00\x40\x42\x0f\x00\x01\x00\x18\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00'
    head -c 65536 /dev/zero
  } >"$1"
}

jpeg() { "$make_jpeg" "$@"; }

# Every thumbnail a file of a few hundred bytes declaring a huge size: from photo 185 on, in
# turn baseline 10000 x 10000, baseline 65500 x 65500 and progressive 15000 x 15000.
giant_thumbnails() {
  local number kinds=("giant 10000 10000" "giant 65500 65500" "giant-progressive 15000 15000")
  for number in $(seq 185 234); do
    read -r kind width height <<<"${kinds[$(((number - 185) % 3))]}"
    jpeg "$kind" "Ombre/Immagine $number.jpg" "$width" "$height"
  done
}

# --- the program and its windows ---

# The design's places, relative to the window: main buttons, panel buttons, slots and views.
declare -A button=(
  [ImgCompany]="186 522" [ImgAlbum]="242 522" [ImgInfo]="298 522" [ImgExit]="354 522"
  [ImgAudioOn]="894 522" [ImgAudioOff]="950 522"
  [AlbumClose]="903 617" [AlbumBack]="119 617" [AlbumNext]="175 617"
  [ZoomClose]="863 645" [ZoomBack]="159 645" [ZoomNext]="215 645"
  [InfoClose]="863 537" [CompanyClose]="851 521"
)
# Slot s: the album at 71,41, its board at 40,64 with a 2-pixel edge, slots of 137 x 105 at
# 24 + 152 * column, 16 + 128 * row within it.
for slot in $(seq 15); do
  button[slot$slot]="$((137 + 152 * ((slot - 1) % 5) + 68)) $((123 + 128 * ((slot - 1) / 5) + 52))"
done

# The caption of every box: the executable's name up to its first ".", all but its first
# character in lower case.
name=$(basename "$program")
name=${name%%.*}
title=${name:0:1}$(tr '[:upper:]' '[:lower:]' <<<"${name:1}")
box_log=$work/boxes
: >"$box_log"
chmod 666 "$box_log"

main=
window_x=0
window_y=0

# Lines of "id kind x y width height" for the program's mapped windows.
windows() { "$probe" windows "$pid"; }

first_dialog() { windows | awk '$2 == "dialog" { print $1; exit }'; }

# Presses OK on a message box, and takes its caption and text from the log.
boxes_closed=0
close_box() {
  local box=$1 caption text
  timeout 10 xdotool windowfocus --sync "$box" || fail "the message box $box takes no focus"
  xdotool key --clearmodifiers Return
  for _ in $(seq 100); do
    if ! windows | awk -v box="$box" '$1 == box { found = 1 } END { exit !found }'; then
      boxes_closed=$((boxes_closed + 1))
      IFS=$'\t' read -r caption text < <(sed -n "${boxes_closed}p" "$box_log")
      [[ "$caption" == "$title" ]] || fail "message box captioned '$caption', not '$title'"
      box_texts+=("$text")
      return 0
    fi
    sleep 0.05
  done
  fail "a message box stays after OK"
}

# Waits until the program has handled everything sent to it, closing every message box it
# shows meanwhile; their texts go to box_texts.
settle() {
  local box
  box_texts=()
  for _ in $(seq 50); do
    alive || fail "the program ended"
    box=$(first_dialog)
    if [[ -n "$box" ]]; then
      close_box "$box"
      continue
    fi
    "$probe" ping "$main" "$answer_limit_ms" ||
      fail "the program did not answer within $((answer_limit_ms / 1000)) s"
    [[ -z "$(first_dialog)" ]] && return 0
  done
  fail "message boxes keep coming"
}

# Compares the boxes read by the last settle with the expected texts, "@" standing for the
# program folder.
expect_boxes() {
  local expected=() text
  for text in "$@"; do expected+=("${text//@/$copy/}"); done
  if [[ "${box_texts[*]+${box_texts[*]}}" != "${expected[*]+${expected[*]}}" || ${#box_texts[@]} -ne ${#expected[@]} ]]; then
    printf 'expected box: %s\n' "${expected[@]+"${expected[@]}"}" >&2
    printf 'shown box:    %s\n' "${box_texts[@]+"${box_texts[@]}"}" >&2
    fail "the message boxes differ"
  fi
  for text in "${box_texts[@]+"${box_texts[@]}"}"; do echo "box: $text"; done
}

# --- visit steps ---

start() {
  local runner=()
  if $other_user; then
    if [[ $(id -u) -eq 0 ]]; then
      command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 || {
        echo "SKIPPED: no way to run the program as another user than root"
        exit $skip
      }
      mkdir -m 777 "$work/home"
      # The display admits holders of its cookie only: that user gets a copy of its own.
      install -d -m 700 -o nobody -g nogroup "$work/authority"
      install -m 600 -o nobody -g nogroup "$XAUTHORITY" "$work/authority/file"
      runner=(setpriv --reuid=nobody --regid=nogroup --clear-groups
              env -u XDG_RUNTIME_DIR HOME="$work/home" XAUTHORITY="$work/authority/file")
      # Nor need that user be able to read the tree: the leak checker's suppressions go along.
      if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]]; then
        install -m 644 "${BASH_REMATCH[1]}" "$work/lsan.supp"
        runner+=(LSAN_OPTIONS="${LSAN_OPTIONS/"${BASH_REMATCH[1]}"/$work/lsan.supp}")
      fi
    fi
  fi
  local preload=$box_logger
  [[ -n "${LD_PRELOAD:-}" ]] && preload="$LD_PRELOAD:$preload"
  # A sanitizer build wants its runtime first; the logger comes before it, harmlessly.
  (cd / && exec "${runner[@]}" env VETRINA_E2E_BOX_LOG="$box_log" VETRINA_E2E_HEAP_LOG="$heap_log" \
    LD_PRELOAD="$preload" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
    "$copy/vetrina" >"$work/output" 2>&1) &
  pid=$!
  # Boxes of the start-up come before the window; the window then shows.
  box_texts=()
  local started=() box line
  for _ in $(seq $((600 * slow))); do
    alive || fail "the program ended at start"
    box=$(first_dialog)
    if [[ -n "$box" ]]; then
      close_box "$box"
      started+=("${box_texts[@]}")
      box_texts=()
      continue
    fi
    line=$(windows | awk '$2 == "main" && $5 == 1024 && $6 == 700' | head -n 1)
    if [[ -n "$line" ]]; then
      read -r main _ window_x window_y _ <<<"$line"
      break
    fi
    sleep 0.1
  done
  [[ -n "$main" ]] || fail "no window within $((60 * slow)) s"
  [[ "$window_x,$window_y" == "128,162" ]] || fail "window at $window_x,$window_y"
  settle
  started+=("${box_texts[@]+"${box_texts[@]}"}")
  box_texts=("${started[@]+"${started[@]}"}")
  expect_boxes "$@"
}

click() {
  local name=$1 x y began
  shift
  read -r x y <<<"${button[$name]}"
  began=$(date +%s%N)
  xdotool mousemove $((window_x + x)) $((window_y + y)) click 1
  settle
  echo "click $name: answered in $((($(date +%s%N) - began) / 1000000)) ms"
  expect_boxes "$@"
}

# The exit button must end the program within MS milliseconds (more with sanitizers).
exit_limit() { exit_limit_tenths=$(($1 * slow / 100)); }

# Runs a copy of the executable from a folder with a path of over 4096 bytes, reached step by
# step; expects exactly the box BOX and the program to end by itself with code 1.
start_from_deep_folder() {
  local deep=$work/deep part status box
  part=$(printf 'p%.0s' $(seq 200))
  mkdir "$deep"
  (cd "$deep" && for _ in $(seq 21); do mkdir "$part" && cd "$part"; done && cp "$copy/vetrina" .)
  (cd "$deep" && for _ in $(seq 21); do cd "$part"; done &&
    exec env VETRINA_E2E_BOX_LOG="$box_log" LD_PRELOAD="${LD_PRELOAD:+$LD_PRELOAD:}$box_logger" \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
      ./vetrina >"$work/output" 2>&1) &
  pid=$!
  box_texts=()
  for _ in $(seq $((300 * slow))); do
    alive || break
    box=$(first_dialog)
    if [[ -n "$box" ]]; then
      close_box "$box"
      break
    fi
    sleep 0.1
  done
  expect_boxes "$@"
  for _ in $(seq "$exit_limit_tenths"); do
    alive || break
    sleep 0.1
  done
  alive && fail "the program still runs after its box"
  wait "$pid" && status=0 || status=$?
  pid=
  [[ $status -eq 1 ]] || fail "the program ended with code $status, not 1"
  rm -rf "$deep"
  echo "ended with code 1 after its box"
}

# Memory as the bytes the program's allocations hold, counted by the preloaded logger: the same
# figure with the sanitizers, whose shadow memory and quarantine are not the program's.
heap_log=$work/heap
heap_lines() {
  local lines
  lines=$(grep -cs "^$1 " "$heap_log" || true)
  echo "${lines:-0}"
}
# Sends SIGNAL and gives the figure of the line WORD it has the program append.
heap_figure() {
  local signal=$1 word=$2 before
  before=$(heap_lines "$word")
  kill "-$signal" "$pid"
  for _ in $(seq 100); do
    (($(heap_lines "$word") > before)) && break
    sleep 0.05
  done
  (($(heap_lines "$word") > before)) || fail "the program gave no heap figure"
  awk -v word="$word" '$1 == word { figure = $2 } END { print figure }' "$heap_log"
}
# The peak starts afresh from what the program holds now.
mark_memory() { marked_bytes=$(heap_figure USR1 mark); }
# The peak since the mark is at most MB more than the program held then.
memory_within() {
  local peak_bytes
  peak_bytes=$(heap_figure USR2 peak)
  echo "memory: peak $(((peak_bytes - marked_bytes) >> 20)) MB over the $((marked_bytes >> 20)) MB held before"
  ((peak_bytes - marked_bytes <= $1 << 20)) || fail "the peak memory grew by more than $1 MB"
}

# From here on the program must answer each step within MS milliseconds (more with sanitizers).
limit() { answer_limit_ms=$(($1 * slow)); }

hover() {
  local x y
  read -r x y <<<"${button[$1]}"
  xdotool mousemove $((window_x + x)) $((window_y + y))
  sleep 0.2
  settle
  expect_boxes
}

# Nine points across a view: "blank" when all show one colour (white for a thumbnail slot),
# "picture" otherwise.
view() {
  local name=$1 want=$2 cx cy dx dy colours distinct blank_colour=
  case $name in
    slot*) read -r cx cy <<<"${button[$name]}"; dx=45; dy=35; blank_colour=FFFFFF ;;
    zoom) cx=511; cy=309; dx=250; dy=180 ;;
    background) cx=620; cy=300; dx=380; dy=250 ;;
    *) fail "no view named $name" ;;
  esac
  local points=()
  for ox in -$dx 0 $dx; do
    for oy in -$dy 0 $dy; do
      points+=($((window_x + cx + ox)) $((window_y + cy + oy)))
    done
  done
  colours=$("$probe" pixels "${points[@]}") || fail "cannot read the screen"
  distinct=$(sort -u <<<"$colours")
  local got=picture
  if [[ $(wc -l <<<"$distinct") -eq 1 && ( -z "$blank_colour" || "$distinct" == "$blank_colour" ) ]]; then
    got=blank
  fi
  [[ "$got" == "$want" ]] || fail "$name shows $got, expected $want (colours: $(echo $distinct))"
  echo "view $name: $got"
}

# The exit button ends the program at once, with code 0.
ended_within_limit() {
  local status
  for _ in $(seq "$exit_limit_tenths"); do
    if ! alive; then
      wait "$pid" && status=0 || status=$?
      pid=
      [[ $status -eq 0 ]] || fail "the program ended with code $status"
      return 0
    fi
    sleep 0.1
  done
  fail "the program still runs $((exit_limit_tenths / 10)) s after it was asked to end"
}

exit_by_button() {
  local x y
  echo "memory: $(awk '/^Vm(HWM|RSS):/ { printf "%s %d MB  ", $1, $2 / 1024 }' "/proc/$pid/status")"
  read -r x y <<<"${button[ImgExit]}"
  xdotool mousemove $((window_x + x)) $((window_y + y)) click 1
  ended_within_limit
  echo "ended from the exit button"
}

exit_album() { click AlbumClose; exit_by_button; }
exit_zoom_and_album() { click ZoomClose; click AlbumClose; exit_by_button; }

# --- the run ---

listing() {
  (
    cd "$copy"
    find . -printf '%y %m %s %T@ %p -> %l\n' | LC_ALL=C sort
    find . -type f -readable -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
  )
}

trap 'fail "line $LINENO: a command failed"' ERR
cp -a "$stage/." "$copy/"
# The logger beside the copy: the build folder may lie where another user cannot reach it.
cp "$box_logger" "$work/box_text_logger.so"
box_logger=$work/box_text_logger.so
cd "$copy"
eval "${case_break[$wanted]}"
cd /
chmod -R a-w "$copy"
listing >"$work/before"

echo "case $wanted: ${case_break[$wanted]}"
eval "${case_visit[$wanted]}"

[[ $(wc -l <"$box_log") -eq $boxes_closed ]] || fail "a message box came and went unseen"
listing >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "the program folder changed"
grep -E "runtime error|ERROR: (Address|Leak)Sanitizer" "$work/output" >&2 && fail "a sanitizer complained"
echo "case $wanted passed"
