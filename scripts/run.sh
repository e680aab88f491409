#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIMER555_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target timer555
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set). To run the window on a virtual display:" >&2
  echo "  xvfb-run -a build/release/src/timer555" >&2
  exit 1
fi
exec build/release/src/timer555 "$@"
