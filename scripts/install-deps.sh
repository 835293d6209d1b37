#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only those that are missing.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config python3 bc
    qt6-base-dev qt6-base-dev-tools libqt6network6 qt6-qpa-plugins libxcb1-dev libxcb-randr0-dev
    libopencv-core-dev libopencv-imgproc-dev libssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev fontconfig
    fontforge python3-fontforge fonts-dejavu-core
    xvfb xauth xclip poppler-utils openbox x11-utils x11-xserver-utils xdotool
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
