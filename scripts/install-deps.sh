#!/usr/bin/env bash
# Installs every Debian package that building, testing and benchmarking need.
# Idempotent: does nothing when all are present. As root it installs them; otherwise it
# prints the command to run.
set -euo pipefail

# fonts-noto-cjk: Debian's own CJK family (Noto Sans CJK SC), the one fontconfig prefers
# for Chinese; it covers every character of GB2312 and GBK, which project files use, and
# has Latin glyphs that match, so the editor's texts read well in either language.
# qt6-translations-l10n: Qt's own texts (file dialogs, standard buttons) in Chinese.
# libisal-dev: ISA-L's igzip, the deflate encoder of the cabinet writer.
# desktop-file-utils and shared-mime-info: the desktop entry and the project file types
# are checked against the tools that read them.
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libjpeg62-turbo-dev libgif-dev zlib1g-dev libisal-dev
  libgtest-dev libgmock-dev libbenchmark-dev libpugixml-dev
  cabextract p7zip-full libarchive-tools gcab libxml2-utils
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libsdl2-dev libsdl2-mixer-dev
  clang libclang-rt-14-dev
  xvfb xauth imagemagick
  fonts-noto-cjk qt6-translations-l10n desktop-file-utils shared-mime-info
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
