#!/usr/bin/env bash
# Builds everything (plug-in, tests, benchmarks) and runs every test.
# Editor tests need a display: the tests run under a virtual X server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNORV_BUILD_TESTS=ON
cmake --build "$build" -j"$(nproc)"

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)"
