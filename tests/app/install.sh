#!/usr/bin/env bash
# Installs the build into a scratch prefix (and once more through DESTDIR) and checks that the
# program, the installation record, the documents, the desktop entry and the icon are in their
# places, that the record is read-only and names the installed documents' folder, and that the
# key-log font lies under share/fonts (where fontconfig looks) with the family that the copied
# key logs name.
#   tests/app/install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT

check() {  # root of the files, prefix the record must name
    local root=$1 prefix=$2
    for f in bin/tavrolin-emulator share/applications/tavrolin-emulator.desktop \
             share/icons/hicolor/128x128/apps/tavrolin-emulator.png \
             share/doc/tavrolin-emulator/EmulatorUsersGuide.pdf share/doc/tavrolin-emulator/License.rtf \
             share/tavrolin-emulator/TavrolinEmulator1.ini; do
        [ -s "$root/$f" ] || { echo "missing: $root/$f"; exit 1; }
    done
    local record=$root/share/tavrolin-emulator/TavrolinEmulator1.ini
    [ "$(stat -c %a "$record")" = 444 ] || { echo "the record is not read-only"; exit 1; }
    grep -qx "HELP=\"$prefix/share/doc/tavrolin-emulator\"" "$record" || { cat "$record"; exit 1; }
    local fonts
    fonts=$(find "$root/share/fonts" -type f -name '*.ttf' 2>/dev/null || true)
    [ "$(printf '%s\n' "$fonts" | grep -c .)" = 1 ] || { echo "not one font under $root/share/fonts: $fonts"; exit 1; }
    local family
    family=$(fc-scan --format '%{family}' "$fonts")
    [ "$family" = "Tavrolin Keys" ] || { echo "the installed font's family is \"$family\""; exit 1; }
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check "$scratch/prefix" "$scratch/prefix"
# The system's fontconfig with the prefix's share/fonts added, as a per-user or system-wide
# prefix is, finds the font by its family name (and not a fallback font in its place).
cat >"$scratch/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$scratch/prefix/share/fonts</dir>
  <cachedir>$scratch/fc-cache</cachedir>
</fontconfig>
EOF
found=$(FONTCONFIG_FILE="$scratch/fonts.conf" XDG_CACHE_HOME="$scratch/cache" \
        fc-match --format '%{family}|%{file}' "Tavrolin Keys")
[ "$found" = "Tavrolin Keys|$(find "$scratch/prefix/share/fonts" -type f -name '*.ttf')" ] ||
    { echo "fontconfig finds \"$found\" for Tavrolin Keys"; exit 1; }
# Installing again over the read-only record works.
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check "$scratch/prefix" "$scratch/prefix"
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/tavrolin >/dev/null
check "$scratch/stage/opt/tavrolin" /opt/tavrolin
echo "install: ok"
