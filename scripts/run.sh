#!/usr/bin/env bash
# Installs what is missing, builds the emulator and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -x build/bin/tavrolin-emulator ]; then
    exec build/bin/tavrolin-emulator
fi
# Until the main window exists, run the calculator headless.
exec build/bin/u8calc-run "$@"
