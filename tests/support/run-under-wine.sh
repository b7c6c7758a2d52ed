#!/usr/bin/env bash
# Runs a Windows program under Wine (64-bit) in a given Wine prefix: CTest's
# emulator for the test programs cross-built for Windows, and the way the
# Linux tests start Windows programs. Wine must find an X server: a program
# that cannot run fails with a message saying why, never silently.
#
#   run-under-wine.sh [--output FILE] PREFIX PROGRAM [ARGUMENTS...]
#
# What the program and Wine print goes to a file, FILE as it comes or else a
# file of this script's shown when the program has ended: Wine's own
# processes that the program starts (explorer, services) outlive it and would
# keep a pipe to the caller open for as long as they run.
set -uo pipefail

output=""
if [ "${1:-}" = "--output" ]; then
    output=$2
    shift 2
fi
prefix=$1
shift
# Debian's wine64 package keeps its loader here, off PATH.
loader=/usr/lib/wine/wine64

fail()
{
    echo "run-under-wine: $*" >"${output:-/dev/stderr}"
    exit 2
}

[ -x "$loader" ] || fail "Wine is missing: no $loader (Debian's wine64 package)"
[ -d "$prefix/drive_c" ] || fail "no Wine prefix in $prefix (scripts/test.sh --windows makes it)"
[ -n "${DISPLAY:-}" ] || fail "no X server: DISPLAY is not set"
if [[ "$DISPLAY" == :* ]]; then
    number=${DISPLAY#:}
    [ -S "/tmp/.X11-unix/X${number%%.*}" ] || fail "no X server on $DISPLAY"
fi

# Without Wine's Mono and Gecko, which a prefix would otherwise offer to
# download; fixme messages off, Wine's errors (a DLL that does not load) on.
export WINEPREFIX="$prefix" WINELOADER="$loader" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG="${WINEDEBUG:-fixme-all}"

if [ -n "$output" ]; then
    exec "$loader" "$@" >"$output" 2>&1 </dev/null
fi

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$loader" "$@" >"$output" 2>&1 </dev/null
status=$?
cat "$output"
exit $status
