#!/usr/bin/env bash
# Builds the Debian package from a configured build directory (default build/dev), validates the
# desktop entry, the AppStream metainfo and the package itself (lintian: no errors), unpacks it into
# a scratch root and checks that every file is where Debian expects it.
#   scripts/package_check.sh [BUILD_DIR]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build/dev}" && pwd)
out=$build/package
root=$out/root
id=org.timer555.Timer555
failures=0

fail() {
  echo "package check: $*" >&2
  failures=$((failures + 1))
}

rm -rf "$out"
mkdir -p "$out"
cmake --build "$build" --target timer555 timer555-cli timer555_package_docs >/dev/null
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >cpack.log 2>&1) || {
  cat "$out/cpack.log" >&2
  exit 1
}
shopt -s nullglob
debs=("$out"/timer555_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || { echo "package check: expected one timer555_*.deb in $out" >&2; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ "$(field Package)" = timer555 ] || fail "package name is '$(field Package)'"
[[ "$(field Version)" == "$version"-* ]] || fail "version '$(field Version)' is not $version-N"
depends=$(field Depends)
for dep in fonts-comic-neue fonts-osifont libqt6core6 libqt6gui6 libqt6widgets6 libc6; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep: $depends"
done
if [ -d "$source_dir/src/sim" ]; then
  [[ "$(field Recommends)" == *ngspice* ]] || fail "Recommends lacks ngspice"
fi

# Every file where Debian expects it, and nothing elsewhere.
dpkg-deb -x "$deb" "$root"
expected=(
  usr/bin/timer555
  usr/bin/timer555-cli
  usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$id.svg
  usr/share/man/man1/timer555.1.gz
  usr/share/man/man1/timer555-cli.1.gz
  usr/share/doc/timer555/copyright
  usr/share/doc/timer555/changelog.Debian.gz
)
for size in 16 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "missing /$f"
done
for f in usr/bin/timer555 usr/bin/timer555-cli; do
  [ -x "$root/$f" ] || fail "/$f is not executable"
done
while IFS= read -r f; do
  case "$f" in
    usr/bin/* | usr/share/applications/* | usr/share/metainfo/* | usr/share/icons/hicolor/*/apps/* | \
      usr/share/man/man1/*.1.gz | usr/share/doc/timer555/* | usr/share/lintian/overrides/timer555) ;;
    *) fail "unexpected file /$f" ;;
  esac
done < <(cd "$root" && find . -type f -printf '%P\n')
for size in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$png" ] || continue
  # The PNG header holds width and height as big-endian words at bytes 16 and 20.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "$id.png under ${size}x${size} is $dims"
done

# The desktop entry, the metainfo (and that they belong together) and the manual pages.
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
  "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not launch $id.desktop"
grep -q "^Icon=$id\$" "$root/usr/share/applications/$id.desktop" || fail "the entry's icon is not $id"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"
cli_page=$root/usr/share/man/man1/timer555-cli.1.gz
if [ -f "$cli_page" ]; then
  # The manual page is made from --help: every option the help names is in it.
  help=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/timer555-cli" --help)
  page=$(zcat "$cli_page" | sed 's/\\-/-/g')
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
    grep -q -- "$option" <<<"$page" || fail "timer555-cli.1 lacks $option"
  done
fi

# lintian: errors fail the check; warnings and notes are shown.
lintian --fail-on error --display-info --show-overrides "$deb" | tee "$out/lintian.txt" || fail "lintian reports errors"

if [ "$failures" -gt 0 ]; then
  echo "package check: $failures problem(s)" >&2
  exit 1
fi
echo "package check passed: $deb"
