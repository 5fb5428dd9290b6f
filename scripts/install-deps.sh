#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Idempotent: does nothing when all are present. As root it installs them; otherwise it
# prints the command to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libjpeg62-turbo-dev libgif-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  cabextract p7zip-full libarchive-tools gcab libxml2-utils
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libsdl2-dev libsdl2-mixer-dev
  clang libclang-rt-14-dev
  xvfb xauth imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
