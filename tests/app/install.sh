#!/usr/bin/env bash
# Installs the build into a scratch prefix (and once more through DESTDIR) and checks that the
# program, the installation record, the documents, the desktop entry and the icon are in their
# places, and that the record is read-only and names the installed documents' folder.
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
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check "$scratch/prefix" "$scratch/prefix"
# Installing again over the read-only record works.
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check "$scratch/prefix" "$scratch/prefix"
DESTDIR="$scratch/stage" cmake --install "$build" --prefix /opt/tavrolin >/dev/null
check "$scratch/stage/opt/tavrolin" /opt/tavrolin
echo "install: ok"
