#!/usr/bin/env bash
# Runs window tests on a real X server (Xvfb) with the X11 platform: the display capture read
# back from the X clipboard by xclip, a second process, and the pop-up display's placement and
# sizing as the X server answers them, and the key log's copy read back the same way.
#   tests/app/xvfb.sh [--wm] WINDOW_TESTS GTEST_FILTER
# With --wm a window manager (openbox) runs on the server first, so that windows get frames and
# title bars and close requests come from the window manager, as on a user's desktop; the tests
# see TAVROLIN_TEST_WM=openbox in their environment. With TAVROLIN_TEST_DESK set (the arguments of
# tests/app/x11desk, whose path is TAVROLIN_X11DESK), that helper then adds monitors and a panel
# and holds them while the tests run.
set -euo pipefail
wm=
if [ "${1:-}" = --wm ]; then
    wm=openbox
    shift
fi
tests=$1
filter=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xclip ${wm:+openbox xprop xdotool}; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)"; exit 1; }
done
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/xcb-leaks.supp"
scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"

# The server picks a free display number itself and writes it to a pipe once it accepts clients.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "${TAVROLIN_TEST_SCREEN:-1280x1024x24}" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
display=
read -r -t 30 -u "$fd" display || { cat "$scratch/xvfb.log"; echo "Xvfb did not start"; exit 1; }
exec {fd}<&-
export DISPLAY=":$display"

if [ -n "$wm" ]; then
    # openbox names its check window on the root window before it takes windows in; its start-up
    # command runs once it has managed the windows already there, so a window mapped after that
    # gets its frame.
    HOME="$scratch" openbox --sm-disable --startup "touch $scratch/wm-ready" >"$scratch/wm.log" 2>&1 &
    pids+=($!)
    deadline=$((SECONDS + 30))
    until [ -e "$scratch/wm-ready" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ $SECONDS -lt $deadline ] || { cat "$scratch/wm.log"; echo "openbox did not start"; exit 1; }
        kill -0 "${pids[-1]}" 2>/dev/null || { cat "$scratch/wm.log"; echo "openbox ended"; exit 1; }
        sleep 0.05
    done
    export TAVROLIN_TEST_WM=$wm
fi

if [ -n "${TAVROLIN_TEST_DESK:-}" ]; then
    # shellcheck disable=SC2086 # the arguments are words
    coproc desk { "$TAVROLIN_X11DESK" $TAVROLIN_TEST_DESK 2>"$scratch/desk.log"; }
    pids+=("$desk_PID")
    ready=
    read -r -t 30 -u "${desk[0]}" ready || true
    [ "$ready" = ready ] || { cat "$scratch/desk.log"; echo "the monitors or the panel could not be set up"; exit 1; }
fi

XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch" QT_QPA_PLATFORM=xcb \
    "$tests" --gtest_filter="$filter" 2>&1 | tee "$scratch/log"
# A filter that matches nothing or a test that skipped (no X display after all) would pass
# silently: the tests must have run.
if ! grep -q '^\[  PASSED  \] [1-9]' "$scratch/log" || grep -q '^\[  SKIPPED \]' "$scratch/log"; then
    echo "no test ran under Xvfb, or one skipped"
    exit 1
fi
