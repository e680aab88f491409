#!/usr/bin/env bash
# Installs what is missing, builds the page for the browser (emscripten) and serves it on
# http://127.0.0.1:8555 (PORT=... to change the port).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${PORT:-8555}
if ! [[ $port =~ ^[0-9]+$ ]] || ((port < 1 || port > 65535)); then
  echo "PORT must be a port number from 1 to 65535, not \"$port\"" >&2
  exit 1
fi
./scripts/deps.sh
# The page's simulator is an npm package pinned in web/package-lock.json.
[ -e web/node_modules/eecircuit-engine ] || (cd web && npm ci --no-audit --no-fund --loglevel=error)
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The service worker is written last, after the page, the module and their assets: building it
# builds the whole site.
cmake --build build/web --target timer555_site_worker
echo "Timer555 is served on http://127.0.0.1:$port/ (Ctrl+C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
