#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vetrina need, when missing,
# and those named on the command line (what an optional target needs besides).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libjpeg-dev libsndfile1-dev libopenal-dev libheif-dev qt6-image-formats-plugins
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wine fonts-dejavu-core fonts-urw-base35 fonts-noto-color-emoji
  xvfb xauth xdotool x11-utils openbox libxcb1-dev libxss-dev libxext-dev dbus-daemon
  clang libclang-rt-14-dev
  groff-base
)
packages+=("$@")
# CPack's .deb reads the kind of each installed file with the file utility before dpkg-shlibdeps.
[[ " $* " == *" dpkg-dev "* ]] && packages+=(file)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
