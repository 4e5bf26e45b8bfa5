#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demonstration need, when missing.
#   scripts/deps.sh [extra-package ...]
set -euo pipefail
pkgs=(build-essential cmake ninja-build qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth fonts-dejavu-core qt6-translations-l10n iproute2 util-linux clang libclang-rt-14-dev clang-format
      # Assistive technology: Qt's switch for it in the tests, the desktop's accessibility bus and
      # its reader for the check on a real display.
      qt6-base-private-dev at-spi2-core dbus-x11 python3-pyatspi
      # The window manager's messages on the X connection, and a window manager and its tools
      # for the check of the windows' closes.
      libxcb1-dev openbox xdotool x11-utils "$@")
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
