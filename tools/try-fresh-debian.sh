#!/usr/bin/env bash
# Tries the README's commands as a new user would: on a minimal Debian 12 made with debootstrap,
# with nothing installed but git, make and sudo, as root and as a plain user with sudo rights,
# each in a root of its own, both at once. The graphical session is a virtual display of this
# machine's that the root's program reaches through its socket. Prints each command's time; the
# logs stay in the folder.
#
# usage (as root on Debian): tools/try-fresh-debian.sh FOLDER [MIRROR]
set -euo pipefail
folder=$(realpath -m "$1")
mirror=${2:-http://deb.debian.org/debian}
source_tree=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
jobs=${JOBS:-3}

[[ $(id -u) -eq 0 ]] || { echo "debootstrap and chroot need root" >&2; exit 1; }
[[ ! -e "$folder" ]] || { echo "$folder is there already" >&2; exit 1; }
for tool in debootstrap Xvfb xdotool xauth; do
  command -v "$tool" >/dev/null ||
    apt-get install -y -qq debootstrap xvfb xdotool xauth >/dev/null
done

mkdir -p "$folder"
debootstrap --variant=minbase bookworm "$folder/base" "$mirror" >"$folder/debootstrap.log"
cat >"$folder/base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
cp /etc/resolv.conf "$folder/base/etc/resolv.conf"
chroot "$folder/base" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends git make sudo >/dev/null && apt-get clean'

# in_root ROOT USER COMMAND: runs the shell command in ROOT's clone as USER (root or dev), with the
# kernel's file systems and a /tmp of its own.
in_root() {
  local root=$1 user=$2 command=$3 status=0
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  env -i TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin chroot "$root" \
    su - "$user" -c "cd ~/vetrina && $command" || status=$?
  umount "$root/tmp" "$root/dev/pts" "$root/dev" "$root/sys" "$root/proc"
  return "$status"
}

# step NAME COMMAND: one README command in the root, its time and exit code.
step() {
  local name=$1 start=$SECONDS status=0
  in_root "$root" "$user" "$2" >"$root/$name.log" 2>&1 || status=$?
  echo "$who, $name: exit $status after $((SECONDS - start)) s"
}

try() {
  local who=$1 user=$1 root=$folder/as-$1 home=/root
  [[ $user == root ]] || { user=dev; home=/home/dev; }
  cp -a "$folder/base" "$root"
  if [[ $user != root ]]; then
    chroot "$root" sh -c 'useradd -m -s /bin/bash -G sudo dev &&
      echo "dev ALL=(ALL) NOPASSWD:ALL" >/etc/sudoers.d/dev && chmod 440 /etc/sudoers.d/dev'
  fi
  git clone -q "$source_tree" "$root$home/vetrina"
  chroot "$root" chown -R "$user:" "$home/vetrina"

  # make run on the display, from the command to its window; then ended by the window's id.
  local work start=$SECONDS cookie server display runner program
  work=$(mktemp -d)
  cookie=$(mcookie)
  : >"$work/authority"
  xauth -q -f "$work/authority" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
  Xvfb -displayfd 3 -auth "$work/authority" -screen 0 1280x1024x24 -nolisten tcp \
    3>"$work/display" 2>"$work/log" &
  server=$!
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
  display=:$(tr -d '[:space:]' <"$work/display")
  xauth -q -f "$work/authority" add "$display" MIT-MAGIC-COOKIE-1 "$cookie"
  install -o "$(chroot "$root" id -u "$user")" -m 600 "$work/authority" "$root$home/.Xauthority"
  in_root "$root" "$user" "DISPLAY=$display make run JOBS=$jobs" >"$root/make-run.log" 2>&1 &
  runner=$!
  if ! program=$(DISPLAY=$display XAUTHORITY=$work/authority \
      timeout 1800 xdotool search --sync --onlyvisible --name . getwindowpid); then
    echo "$who, make run: no window (the root is left mounted)"
    return 1
  fi
  echo "$who, make run: the window after $((SECONDS - start)) s"
  kill "$program"
  wait "$runner" || true
  kill "$server"
  rm -rf "$work"

  step "make-run-without-display" "make run JOBS=$jobs"
  tail -n 2 "$root/make-run-without-display.log"
  step make-test "make test JOBS=$jobs"
  step make-package "make package JOBS=$jobs"
}

try root &
try user &
wait
