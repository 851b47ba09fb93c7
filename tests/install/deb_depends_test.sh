#!/usr/bin/env bash
# The Debian package packed from this build declares a Chinese font among its dependencies,
# as alternatives, and Qt's translations (Qt's own texts in Chinese), besides the libraries
# it links (those need dpkg-shlibdeps, from
# `scripts/install-deps --deb`; without it only the declared ones are checked).
set -u
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
options=()
shlibs=yes
if ! command -v dpkg-shlibdeps >/dev/null; then
  options+=(-D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF)
  shlibs=no
fi
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -B "$out" "${options[@]}") >"$out/log" 2>&1 ||
  { cat "$out/log" >&2; fail "cpack failed"; }
deb=$(ls "$out"/*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "no package was made: $(cat "$out/log")"
depends=$(dpkg-deb -f "$deb" Depends)
fonts="fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei | fonts-droid-fallback"
# Depends is a comma-separated list; the fonts are one entry of it.
tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *$//' | grep -qxF "$fonts" ||
  fail "Depends lacks the font alternatives: $depends"
tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ *$//' | grep -qxF "qt6-translations-l10n" ||
  fail "Depends lacks Qt's translations: $depends"
if [[ $shlibs == yes ]]; then
  grep -q "libqt6widgets6" <<<"$depends" || fail "Depends lacks the linked libraries: $depends"
fi
echo "PASS (Depends: $depends)"
