#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a user's system gets: exactly
# the expected files in their places, the desktop entry and the AppStream metadata as the
# desktop's own validators see them, the manual page as man sees it, the icon's sizes, one
# version everywhere, and the installed program's command line, which needs no display.
#   layout_test.sh BUILD_DIR APP_ID VERSION
set -u
build=$1 id=$2 version=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || {
  cat "$prefix.log" >&2
  fail "cmake --install failed"
}
rm -f "$prefix.log"

# The whole tree, and nothing else (the loopback build is not part of a plain install).
expected="bin/tellavox
libexec/tellavox/tellavox_webview
share/applications/$id.desktop
share/doc/tellavox/changelog.gz
share/doc/tellavox/copyright
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/48x48/apps/$id.png
share/icons/hicolor/64x64/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/man/man1/tellavox.1.gz
share/metainfo/$id.metainfo.xml
share/tellavox/us_dictionary.tsv"
actual=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[[ "$actual" == "$expected" ]] ||
  fail "installed files differ:$(diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /')"

for f in bin/tellavox libexec/tellavox/tellavox_webview; do
  [[ -x "$prefix/$f" ]] || fail "$f is not executable"
done
for f in $(cd "$prefix" && find share -type f); do
  [[ -x "$prefix/$f" ]] && fail "$f is executable"
done

# The US pronouncing dictionary, where the program looks for it relative to bin/: the build's
# file, entries in the dictionary's style, the usual pronunciation first.
cmp -s "$prefix/share/tellavox/us_dictionary.tsv" "$build/share/tellavox/us_dictionary.tsv" ||
  fail "the installed US dictionary is not the build's"
grep -qx $'hello\thəˈloʊ\thɛˈloʊ' "$prefix/share/tellavox/us_dictionary.tsv" ||
  fail "the installed US dictionary has no entry for hello"

# Each PNG is as large as the folder it is in says (width and height from its IHDR chunk).
for size in 48 64 128; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" == "89504e470d0a1a0a" ]] ||
    fail "$png is not a PNG"
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [[ "$dims" == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $dims"
done

# The desktop entry: no error, warning or hint from the validator, and it names what is
# installed (the program, the icon, the window class the program sets).
desktop=$prefix/share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate says: $out"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[[ "$(entry Exec)" == "tellavox" && -x "$prefix/bin/$(entry Exec)" ]] ||
  fail "Exec=$(entry Exec) is not the installed program"
[[ "$(entry Icon)" == "$id" ]] || fail "Icon=$(entry Icon), not $id"
[[ "$(entry StartupWMClass)" == "tellavox" ]] || fail "StartupWMClass=$(entry StartupWMClass)"
for key in Name GenericName Comment Keywords Categories 'GenericName\[zh_CN\]' \
  'Comment\[zh_CN\]' 'Keywords\[zh_CN\]'; do
  [[ -n "$(entry "$key")" ]] || fail "the desktop entry has no $key"
done

# The metadata: valid even to the pedantic checks, for this desktop entry and this version.
metainfo=$prefix/share/metainfo/$id.metainfo.xml
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $out"
grep -qE '^[EWIP]:' <<<"$out" && fail "appstreamcli says: $out"
grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not launch $id.desktop"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[[ "$newest" == "$version" ]] || fail "the metadata's newest release is $newest, not $version"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "no content rating"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot"

# The changelog's newest entry and the manual page carry the same version.
line=$(gzip -dc "$prefix/share/doc/tellavox/changelog.gz" | head -n 1)
[[ "$line" == "tellavox ($version) "* ]] || fail "the changelog starts '$line'"
man_page=$prefix/share/man/man1/tellavox.1.gz
gzip -dc "$man_page" | grep -q "^\.TH TELLAVOX 1 .*\"TELLAVOX $version\"" ||
  fail "the manual page does not say TELLAVOX $version"
out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$man_page" 2>&1 >/dev/null)
[[ -z "$out" ]] || fail "man warns about the manual page: $out"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS MENUS OFFLINE FILES 'EXIT STATUS'; do
  gzip -dc "$man_page" | grep -q "^\.SH \"\?$section\"\?\$" || fail "no $section in the manual"
done

# The command line, with no display to be had: what each option prints and its exit code.
program=$prefix/bin/tellavox
run() {  # run ARGS...: sets OUT, ERR and CODE
  local o e
  o=$(mktemp) e=$(mktemp)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@" >"$o" 2>"$e"
  CODE=$?
  OUT=$(cat "$o") ERR=$(cat "$e")
  rm -f "$o" "$e"
}
for v in --version -v; do
  run "$v"
  [[ $CODE -eq 0 && "$OUT" == "TELLAVOX $version" && -z "$ERR" ]] ||
    fail "$v: exit $CODE, out '$OUT', err '$ERR'"
done
usage="Usage: tellavox [options]
Shows the phonetic transcription of each English word you copy.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.
  --paused       Start paused: no copy is looked up until watching is resumed
                 from the menu.
  --autostart    Started at login: wait up to two minutes for the network."
for h in --help -h; do
  run "$h"
  [[ $CODE -eq 0 && "$OUT" == "$usage" && -z "$ERR" ]] ||
    fail "$h: exit $CODE, out '$OUT', err '$ERR'"
done
for bad in --bogus hello --help=yes; do
  run "$bad"
  [[ $CODE -eq 2 && -z "$OUT" ]] || fail "$bad: exit $CODE, out '$OUT'"
  [[ "$ERR" == "tellavox: "*$'\n'"$usage" ]] || fail "$bad: standard error '$ERR'"
done
run --bogus
[[ "$ERR" == "tellavox: Unknown option 'bogus'."* ]] || fail "--bogus: '$ERR'"

# No option and no display: the window cannot be created, exit 255.
run
[[ $CODE -eq 255 ]] || fail "without a display: exit $CODE, err '$ERR'"
[[ "$ERR" == *"cannot create its window"* ]] || fail "without a display: '$ERR'"
echo "PASS"
