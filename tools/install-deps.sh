#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run; with --test also
# what the tests use (Xvfb and Xorg with its dummy video driver, input driver,
# image/sound tools, CUPS, fuzzing);
# with --only PACKAGE... just those packages (the asset renderer's tools).
set -euo pipefail
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libopenjp2-7-dev libvorbis-dev libogg-dev libdumb1-dev
  libcups2-dev libcairo2-dev libgl-dev libgl1-mesa-dri xdg-utils)
if [ "${1:-}" = "--only" ]; then
  shift
  packages=("$@")
elif [ "${1:-}" = "--test" ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth xdotool x11-utils x11-xkb-utils x11-apps
    openbox imagemagick libopenjp2-tools sox libsox-fmt-all vorbis-tools cups printer-driver-cups-pdf
    poppler-utils python3 clang libclang-rt-14-dev mesa-utils xserver-xorg-core xserver-xorg-video-dummy
    x11-xserver-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
