#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
mkdir -p "$dir"
# The configure log is kept in the build tree; a failure prints it whole, warnings are shown.
cmake -S . -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
grep -A3 "CMake Warning" "$dir/configure.log" || true
cmake --build "$dir" -j "$(nproc)"
