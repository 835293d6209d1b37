#!/usr/bin/env bash
# Runs window tests on a real X server (Xvfb) with the X11 platform: the display capture read
# back from the X clipboard by xclip, a second process, and the pop-up display's placement and
# sizing as the X server answers them, and the key log's copy read back the same way.
#   tests/app/xvfb.sh WINDOW_TESTS GTEST_FILTER
set -euo pipefail
tests=$1
filter=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh)"; exit 1; }
command -v xclip >/dev/null || { echo "xclip is missing (scripts/install-deps.sh)"; exit 1; }
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/xcb-leaks.supp"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$tests" --gtest_filter="$filter" 2>&1 | tee "$scratch/log"
# A filter that matches nothing or a test that skipped (no X display after all) would pass
# silently: the tests must have run.
if ! grep -q '^\[  PASSED  \] [1-9]' "$scratch/log" || grep -q '^\[  SKIPPED \]' "$scratch/log"; then
    echo "no test ran under Xvfb, or one skipped"
    exit 1
fi
