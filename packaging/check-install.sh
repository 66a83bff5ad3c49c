#!/usr/bin/env bash
# check-install.sh BUILD_DIR APP_ID VERSION SCRIPT FACE_MIME_TYPE
# Installs a build tree into a temporary folder as a package would (DESTDIR, prefix /usr),
# validates the launcher entry, the metainfo, the face files' MIME type and the manual page,
# plays SCRIPT with the
# installed program from a folder outside the source tree with MIVO_ASSETS unset, and
# uninstalls again, leaving no file behind.
set -euo pipefail
build=$1 appid=$2 version=$3 script=$4 facetype=$5
uninstall="$(cd "$(dirname "$0")/.." && pwd)/cmake/Uninstall.cmake"

root=$(mktemp -d "${TMPDIR:-/tmp}/mivo-install-XXXXXX")
trap 'rm -rf "$root"' EXIT
stage="$root/stage"
prefix="$stage/usr"

fail() {
    echo "check-install: $*" >&2
    exit 1
}

# Every install rule is in the default component; installing it by name writes its own manifest,
# so the build tree's install_manifest.txt (what make uninstall removes) stays as it was.
manifest="$build/install_manifest_Unspecified.txt"
DESTDIR="$stage" cmake --install "$build" --prefix /usr --component Unspecified > "$root/install.log" ||
    fail "the install failed: $(cat "$root/install.log")"

for tool in desktop-file-validate appstreamcli groff update-mime-database; do
    command -v "$tool" > /dev/null || fail "$tool is missing; scripts/bootstrap.sh installs it"
done
desktop-file-validate "$prefix/share/applications/$appid.desktop" ||
    fail "the launcher entry does not validate"
appstreamcli validate --no-net --explain "$prefix/share/metainfo/$appid.metainfo.xml" ||
    fail "the metainfo does not validate"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$appid.metainfo.xml" ||
    fail "the metainfo has no release notes for version $version"

# The MIME type: the launcher entry opens it, and the shared MIME database, built from the
# installed package file in a folder of its own, knows its ending and its parent.
grep -qx "MimeType=$facetype;" "$prefix/share/applications/$appid.desktop" ||
    fail "the launcher entry does not open $facetype"
mime="$root/mime"
mkdir -p "$mime/packages"
cp "$prefix/share/mime/packages/$appid.xml" "$mime/packages/" || fail "no MIME type at share/mime/packages"
mime_log=$(XDG_DATA_DIRS="$root" update-mime-database "$mime" 2>&1) || fail "the MIME type does not build: $mime_log"
[ -z "$mime_log" ] || fail "the MIME type has problems: $mime_log"
grep -qx "50:$facetype:\*.mivo.json" "$mime/globs2" || fail "the MIME type does not match *.mivo.json"
grep -qx "$facetype application/json" "$mime/subclasses" || fail "the MIME type is not a kind of JSON"

for size in 16 22 24 32 48 64 128 256 512; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$appid.png"
    [ -s "$icon" ] || fail "no ${size}x${size} icon at $icon"
done
[ -s "$prefix/share/icons/hicolor/scalable/apps/$appid.svg" ] || fail "no scalable icon"

manual="$prefix/share/man/man1/mivo.1"
[ -s "$manual" ] || fail "no manual page at $manual"
warnings=$(groff -man -Tutf8 -ww -z "$manual" 2>&1)
[ -z "$warnings" ] || fail "the manual page has roff warnings: $warnings"

# The installed program on its own: a folder outside the source tree, no MIVO_ASSETS, and a
# program outside its build tree, so only the installed assets can serve it.
run="$root/elsewhere"
mkdir -p "$run"
cp "$script" "$run/start.mivo"
cd "$run"
unset MIVO_ASSETS
[ "$("$prefix/bin/mivo" --version)" = "mivo $version" ] || fail "mivo --version does not say mivo $version"
"$prefix/bin/mivo" --headless --script start.mivo --data-dir "$run/data" --album-dir "$run/album" \
    --shots "$run/shots" || fail "the start flow failed with the installed program"
grep -qF "assets $prefix/share/mivo" "$run/data/mivo.log" ||
    fail "the installed program did not take its assets from $prefix/share/mivo"
"$prefix/bin/mivo-preview" Sample Gallery "$run/gallery.png" --size 360x780 > /dev/null ||
    fail "mivo-preview failed with the installed assets"

# The manifest lists what the install wrote; removing it must leave no file behind.
DESTDIR="$stage" cmake -DMANIFEST="$manifest" -P "$uninstall" > "$root/uninstall.log" ||
    fail "the uninstall failed: $(cat "$root/uninstall.log")"
left=$(find "$stage" -type f -o -type l)
[ -z "$left" ] || fail "the uninstall left files behind: $left"
[ ! -e "$prefix/share/mivo" ] || fail "the uninstall left the assets folder behind"
echo "check-install: the installed tree validates, runs on its own and uninstalls cleanly"
