#!/usr/bin/env bash
# Runs the X clipboard tests of the display capture under Xvfb: the emulator captures, and xclip,
# a second process, reads the clipboard back.
#   tests/app/xclipboard.sh APP_WINDOW_TESTS
set -euo pipefail
tests=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh)"; exit 1; }
command -v xclip >/dev/null || { echo "xclip is missing (scripts/install-deps.sh)"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/xcb-leaks.supp"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_CONFIG_HOME="$scratch/config" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tests" --gtest_filter='XClipboardTest.*'
