#!/usr/bin/env bash
# Renders one page with timer555-cli as PNG and as SVG, has headless Chromium draw the SVG, and
# writes a picture with both side by side to look at. Installs Chromium when it is missing; CI does
# not run this.
#
#   scripts/svg_check.sh [BUILD_DIR] [PAGE ARGS...]
#   scripts/svg_check.sh build/release design --mode 1 --frequency 1000 --duty 75
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/release}
shift || true
page_args=("$@")
[ ${#page_args[@]} -eq 0 ] && page_args=(design --mode 1 --frequency 1000 --duty 75)

cli="$build_dir/src/timer555-cli"
[ -x "$cli" ] || { echo "No $cli: build the timer555-cli target first." >&2; exit 1; }

if ! command -v chromium >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium
fi

out=$(mktemp -d /tmp/svg_check.XXXXXX)
"$cli" render "${page_args[@]}" --out "$out/page.png"
"$cli" render "${page_args[@]}" --out "$out/page.svg"

shoot() {  # shoot WIDTH HEIGHT URL OUTPUT
  chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
    --window-size="$1,$2" --screenshot="$4" "$3" >/dev/null 2>&1
}

shoot 650 308 "file://$out/page.svg" "$out/svg_in_chromium.png"
cat >"$out/side_by_side.html" <<HTML
<!doctype html>
<html><body style="margin:0;background:#ccc">
<img src="page.png" style="position:absolute;left:0;top:0">
<img src="page.svg" style="position:absolute;left:660px;top:0">
</body></html>
HTML
shoot 1310 308 "file://$out/side_by_side.html" "$out/side_by_side.png"

echo "PNG from the image canvas:   $out/page.png"
echo "SVG drawn by Chromium:       $out/svg_in_chromium.png"
echo "Both side by side:           $out/side_by_side.png"
