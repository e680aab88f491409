#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are there.
# With --tests also what only the tests use: KiCad with its symbol and footprint libraries, whose
# own Python module loads the footprints the tool's schematics name.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev
  fonts-comic-neue fonts-osifont fonts-dejavu-core
  clang libclang-rt-14-dev
  xvfb xauth
  dpkg-dev lintian desktop-file-utils appstream help2man
  ngspice
  emscripten binaryen nodejs chromium
  woff2 webp python3-fonttools python3-brotli
  locales
)
# Some builds of the nodejs package carry npm themselves and conflict with Debian's npm package.
command -v npm >/dev/null || packages+=(npm)
if [ "${1:-}" = "--tests" ]; then
  packages+=(kicad kicad-symbols kicad-footprints)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root or install sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
