#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a plain build,
# one with AddressSanitizer and UBSan, and the Qt-free parts (simulator, core, firmware)
# with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
run_tests() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 600
}
echo "== plain build"
scripts/build.sh build -DU8_WERROR=ON
run_tests build
echo "== screenshot of the main window under Xvfb"
tests/app/screenshot.sh build
echo "== AddressSanitizer + UBSan"
scripts/build.sh build-asan -DU8_SANITIZE=address -DU8_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_tests build-asan
echo "== ThreadSanitizer (no Qt)"
scripts/build.sh build-tsan -DU8_SANITIZE=thread -DU8_WITH_QT=OFF -DU8_BENCHMARKS=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 run_tests build-tsan
echo "all test runs passed"
