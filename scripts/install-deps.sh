#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# and the packages named on the command line.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    juce-modules-source libx11-dev libxtst-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
