#!/usr/bin/env bash
# Tries the README's commands as a new user would: on a minimal Debian 12 made with debootstrap,
# with nothing installed but git, make and sudo, once as root and once as a plain user with sudo
# rights, each in a root of its own. Prints each command's time; the logs stay in the folder.
#
# usage (as root on Debian): tools/try-fresh-debian.sh FOLDER [MIRROR]
set -euo pipefail
folder=$(realpath -m "$1")
mirror=${2:-http://deb.debian.org/debian}
source_tree=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
jobs=${JOBS:-3}

[[ $(id -u) -eq 0 ]] || { echo "debootstrap and chroot need root" >&2; exit 1; }
[[ ! -e "$folder" ]] || { echo "$folder is there already" >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap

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

# in_root ROOT COMMAND...: runs COMMAND in ROOT with the kernel's file systems and a /tmp of its own.
in_root() {
  local root=$1 status=0
  shift
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --bind /dev "$root/dev"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  env -i TERM=dumb PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin chroot "$root" "$@" || status=$?
  umount "$root/tmp" "$root/dev/pts" "$root/dev" "$root/sys" "$root/proc"
  return "$status"
}

# The commands, run in the clone as the user under test: each one's time and outcome.
cat >"$folder/base/usr/local/bin/try-readme" <<EOF
#!/usr/bin/env bash
cd ~/vetrina
step() {
  local name=\$1 start=\$SECONDS status=0
  shift
  "\$@" >~/"\$name.log" 2>&1 || status=\$?
  echo "\$name: exit \$status after \$((SECONDS - start)) s"
}
step make-test make test JOBS=$jobs
step make-package make package JOBS=$jobs
# make run, on a virtual display of its own: the window must appear.
exec 3>/tmp/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/tmp/xvfb.log 2>&1 &
server=\$!
for _ in \$(seq 100); do [[ -s /tmp/display ]] && break; sleep 0.1; done
export DISPLAY=:\$(tr -d '[:space:]' </tmp/display)
make run JOBS=$jobs >~/make-run.log 2>&1 &
# The program is ended by the id its window gives: this root sees the host's processes too.
if program=\$(timeout 60 xdotool search --sync --onlyvisible --name . getwindowpid); then
  echo "make run: the window appeared"
  kill "\$program"
else
  echo "make run: no window within 60 s"
  kill %2
fi
wait %2 2>/dev/null
kill "\$server"
EOF
chmod +x "$folder/base/usr/local/bin/try-readme"

for who in root user; do
  root=$folder/as-$who
  cp -a "$folder/base" "$root"
  if [[ $who == root ]]; then
    git clone -q "$source_tree" "$root/root/vetrina"
    echo "As root:"
    in_root "$root" env HOME=/root try-readme
  else
    chroot "$root" sh -c 'useradd -m -s /bin/bash -G sudo dev &&
      echo "dev ALL=(ALL) NOPASSWD:ALL" >/etc/sudoers.d/dev && chmod 440 /etc/sudoers.d/dev'
    git clone -q "$source_tree" "$root/home/dev/vetrina"
    chroot "$root" chown -R dev:dev /home/dev/vetrina
    echo "As a plain user with sudo rights:"
    in_root "$root" su - dev -c try-readme
  fi
done
