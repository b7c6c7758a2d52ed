#!/usr/bin/env bash
# Builds everything (plug-in, tests, benchmarks) and runs every test.
# Editor tests need a display: the tests run under a virtual X server.
#
#   scripts/test.sh              Release build in build/
#   scripts/test.sh --sanitize   the same with AddressSanitizer and UBSan, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build
options=(-DCMAKE_BUILD_TYPE=Release -DNORV_BUILD_TESTS=ON)

if [ "${1:-}" = "--sanitize" ]; then
    build=build-sanitize
    sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    options+=("-DCMAKE_C_FLAGS=$sanitizers" "-DCMAKE_CXX_FLAGS=$sanitizers"
              "-DCMAKE_EXE_LINKER_FLAGS=$sanitizers" "-DCMAKE_MODULE_LINKER_FLAGS=$sanitizers"
              "-DCMAKE_SHARED_LINKER_FLAGS=$sanitizers")
    # GCC 12's LeakSanitizer reads a block of a loaded module's thread-local
    # storage that happens to start 16 bytes into a page as an old glibc's
    # block with a header before it, and crashes at exit on the bounds it makes
    # up. Not tracking those blocks leaves the leak check to everything else.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
fi

cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j"$(nproc)"

# The tests run with a temporary folder of this run's own, which they must
# leave empty: a test that leaves a file behind fails the run, as one left in
# the shared temporary folder would go unseen and pile up run after run.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cd "$build"
TMPDIR="$tmp" xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)"

leftovers=$(find "$tmp" -mindepth 1)
if [ -n "$leftovers" ]; then
    echo "The tests left these behind in the temporary folder:" >&2
    echo "$leftovers" >&2
    exit 1
fi
