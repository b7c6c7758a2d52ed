#!/usr/bin/env bash
# Builds the plug-in in Release and installs the VST3 bundle where Linux hosts look.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNORV_BUILD_TESTS=OFF
cmake --build "$build" --target SarnelChannel_VST3 -j"$(nproc)"

bundle="$build/plugin/SarnelChannel_artefacts/Release/VST3/Norv Audio Sarnel Channel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Norv Audio Sarnel Channel.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Norv Audio Sarnel Channel.vst3"
