#!/usr/bin/env bash
# The key log's copy read back from the X11 clipboard by a second process (xclip), under Xvfb:
#   tests/keylog/clipboard_x11.sh PATH_TO_keylog_window_tests
set -euo pipefail
tests=$1
for tool in xvfb-run xclip; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)"; exit 1; }
done
here=$(cd "$(dirname "$0")" && pwd)
# Sanitizer builds: the X11 platform plugin's own D-Bus buffer is not a leak of this program.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-x11.supp"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" \
QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$tests" --gtest_filter='KeylogWindowTest.X11ClipboardReadByAnotherProgram' 2>&1 | tee "$scratch/log"
# A skip would pass silently: the test must have run.
grep -q '\[       OK \] KeylogWindowTest.X11ClipboardReadByAnotherProgram' "$scratch/log"
