#!/usr/bin/env bash
# Installs the Debian packages Zellmar builds and tests with, only those that
# are missing (apt-get update runs only then). Works on a bare Debian 12.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libcurl4-openssl-dev libsodium-dev
  clang-14 libclang-rt-14-dev llvm-14
  fonts-wqy-zenhei xvfb xauth xdotool
  qt6-tools-dev qt6-l10n-tools librsvg2-bin
  dpkg-dev file desktop-file-utils appstream groff-base debootstrap chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
