#!/bin/sh
# Installs the Debian packages Tavrik builds and tests with, when missing.
# `install-deps.sh fuzz` also installs clang and its libFuzzer for the fuzz
# harnesses; `make test` never needs them.
set -e
PACKAGES="build-essential cmake pkg-config ccache
libboost-filesystem-dev libboost-regex-dev libboost-date-time-dev libboost-system-dev
libtinyxml-dev libportmidi-dev
libx11-dev libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-net1.2-dev
libcurl4-openssl-dev libgd-dev libusb-1.0-0-dev
fonts-liberation2 fonts-dejavu-core
libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth iproute2 xdotool x11-apps imagemagick
chromium"
if [ "$1" = "fuzz" ]; then
  PACKAGES="$PACKAGES clang libclang-rt-14-dev"
fi
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -z "$missing" ]; then
  exit 0
fi
echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
