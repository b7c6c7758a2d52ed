#!/usr/bin/env bash
# Builds everything (plug-in, tests, benchmarks) and runs every test.
# Editor tests need a display: the tests run under a virtual X server.
#
#   scripts/test.sh              Release build in build/
#   scripts/test.sh --sanitize   the same with AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --windows    the Windows modules and tests, cross-built in build-windows/
#                                (scripts/build-windows.sh) and run under Wine, against the
#                                Linux modules of build/
#   scripts/test.sh --thread     the VST3 module and a session played through it while the
#                                other threads change it (vst3_playback_stress_tests), built
#                                with ThreadSanitizer in build-tsan/ and played for
#                                NORV_STRESS_SECONDS seconds (60 unless set); any race it
#                                reports fails the run
set -euo pipefail
cd "$(dirname "$0")/.."

case "$#:${1:-}" in
    0: | 1:--sanitize | 1:--windows | 1:--thread) ;;
    *)
        echo "test.sh: unknown option in \"$*\"" >&2
        echo "usage: scripts/test.sh [--sanitize | --windows | --thread]" >&2
        exit 2
        ;;
esac

# GCC's ThreadSanitizer runtime.
if [ "${1:-}" = "--thread" ]; then
    scripts/install-deps.sh libtsan2
else
    scripts/install-deps.sh
fi

build=build
options=(-DCMAKE_BUILD_TYPE=Release -DNORV_BUILD_TESTS=ON)
screen="-screen 0 1280x1024x24"

# Builds every library, module and program with the given sanitizer options.
withSanitizers()
{
    options+=("-DCMAKE_C_FLAGS=$1" "-DCMAKE_CXX_FLAGS=$1"
              "-DCMAKE_EXE_LINKER_FLAGS=$1" "-DCMAKE_MODULE_LINKER_FLAGS=$1"
              "-DCMAKE_SHARED_LINKER_FLAGS=$1")
}

# The tests run with a temporary folder of the run's own, which they must
# leave empty: a test that leaves a file behind fails the run, as one left in
# the shared temporary folder would go unseen and pile up run after run.
failOnLeftovers()
{
    local leftovers
    leftovers=$(find "$1" -mindepth 1)
    if [ -n "$leftovers" ]; then
        echo "The tests left these behind in the temporary folder:" >&2
        echo "$leftovers" >&2
        exit 1
    fi
}

# The Windows stage, on an X server: a fresh Wine prefix for every run, so that
# no file of an earlier run is seen, one Wine server kept for the whole run,
# then the Windows tests under Wine and the Linux tests that start Windows
# programs under Wine. Every part runs; any that fails fails the stage.
windowsTests()
{
    set -euo pipefail
    # No window manager runs on the test's X server: Wine is told not to
    # wait for one, which it otherwise does for two seconds whenever it hides
    # a window.
    WINEDEBUG=-all "$WINELOADER" wineboot --init \
        && WINEDEBUG=-all "$WINELOADER" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null \
        && "$WINESERVER" --wait \
        || { echo "test.sh: Wine could not make a prefix in $WINEPREFIX" >&2; return 1; }
    "$WINESERVER" --persistent=60
    trap '"$WINESERVER" --kill' EXIT

    local status=0
    ctest --test-dir build-windows --output-on-failure --no-tests=error -j"$(nproc)" || status=1
    ctest --test-dir build --output-on-failure --no-tests=error -L windows || status=1
    return $status
}

if [ "${1:-}" = "--windows" ]; then
    scripts/build-windows.sh --tests
    cmake -S . -B "$build" "${options[@]}"
    cmake --build "$build" -j"$(nproc)" --target windows_module_tests

    # Debian's wine64 package keeps its loader and server off PATH.
    export WINEPREFIX="$PWD/build-windows/wine-prefix" WINELOADER=/usr/lib/wine/wine64 \
        WINESERVER=/usr/lib/wine/wineserver64 WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -x "$WINELOADER" ] || [ ! -x "$WINESERVER" ]; then
        echo "test.sh: Wine is missing: no $WINELOADER or $WINESERVER (Debian's wine64 package)" >&2
        exit 1
    fi
    if [ -d "$WINEPREFIX" ]; then
        "$WINESERVER" --kill || true
        rm -rf "$WINEPREFIX"
    fi

    xvfb-run -a -s "$screen" bash -c "$(declare -f windowsTests); windowsTests"
    exit
fi

# The stress program alone, under ThreadSanitizer: JUCE, the module and the
# program are all built with it, as a race is seen only where both sides of it
# are. It stops at the first report, which fails the run, as does a step of
# the session that no longer does what it should.
if [ "${1:-}" = "--thread" ]; then
    build=build-tsan
    withSanitizers "-fsanitize=thread -g1"
    cmake -S . -B "$build" "${options[@]}"
    cmake --build "$build" -j"$(nproc)" --target vst3_playback_stress_tests

    # The temporary folder, as for the tests; and the machine's scattering
    # of the address space, when this run narrows it (below).
    tmp=$(mktemp -d)
    scattering=""
    trap 'rm -rf "$tmp"; [ -z "$scattering" ] || echo "$scattering" >/proc/sys/vm/mmap_rnd_bits' EXIT

    # GCC 12's ThreadSanitizer expects the program and its libraries at the
    # places of the address space it was made for, and stops at once
    # ("unexpected memory mapping") on kernels that scatter them more widely
    # (vm.mmap_rnd_bits above 28). The program runs without that scattering,
    # which setarch asks of the kernel for it alone; where that is refused
    # (some containers), a root run narrows the scattering for the whole
    # machine while the program runs.
    unscattered=(setarch "$(uname -m)" -R)
    if ! "${unscattered[@]}" true 2>/dev/null; then
        unscattered=()
        bits=$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)
        if [ "$bits" -gt 28 ]; then
            if ! { echo 28 >/proc/sys/vm/mmap_rnd_bits; } 2>/dev/null; then
                echo "test.sh: ThreadSanitizer needs setarch -R, or vm.mmap_rnd_bits at 28 (now $bits), which only root can set" >&2
                exit 1
            fi
            scattering=$bits
        fi
    fi

    TMPDIR="$tmp" TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}halt_on_error=1" \
        tests/support/with-own-display.sh "${unscattered[@]}" "$build/tests/plugin/vst3/vst3_playback_stress_tests"

    failOnLeftovers "$tmp"
    exit
fi

if [ "${1:-}" = "--sanitize" ]; then
    build=build-sanitize
    withSanitizers "-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    # GCC 12's LeakSanitizer reads a block of a loaded module's thread-local
    # storage that happens to start 16 bytes into a page as an old glibc's
    # block with a header before it, and crashes at exit on the bounds it makes
    # up. Not tracking those blocks leaves the leak check to everything else.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
fi

cmake -S . -B "$build" "${options[@]}"
cmake --build "$build" -j"$(nproc)"

# The tests labelled "windows" need the Windows build: scripts/test.sh
# --windows runs them.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cd "$build"
TMPDIR="$tmp" xvfb-run -a -s "$screen" ctest --output-on-failure -j"$(nproc)" -LE windows
failOnLeftovers "$tmp"
