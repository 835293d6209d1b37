#!/usr/bin/env bash
# Takes a picture of the running main window under Xvfb, for the CI artifacts:
#   tests/app/screenshot.sh BUILD_DIR [OUTPUT_PNG]   (default BUILD_DIR/artifacts/main-window.png)
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-$build/artifacts/main-window.png}
mkdir -p "$(dirname "$out")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" \
QT_QPA_PLATFORM=xcb TAVROLIN_SCREENSHOT="$out" \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/bin/app_window_tests" --gtest_filter='MainWindowTest.Screenshot'
test -s "$out"
echo "screenshot: $out"
