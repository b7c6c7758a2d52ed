#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer and the address
# and undefined-behaviour sanitizers in build-fuzz/, writes their seeds, and
# runs each target for a fixed time from its seeds and its regression inputs.
#
#   scripts/fuzz.sh [SECONDS]    each target runs SECONDS (60 by default)
#
# An input that crashes a target, fails its check, leaks, runs longer than the
# time limit or needs more than the memory limit fails the run. libFuzzer
# saves it in the target's folder of tests/fuzz/corpus, where the ordinary
# test NAME_corpus_tests replays it: the script names the file to commit, and
# prints its bytes, so that a run on another machine can hand it over.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if [ $# -gt 1 ] || ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: unknown option in \"$*\"" >&2
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi

# clang's libFuzzer and sanitizer runtimes, and llvm-symbolizer for the
# stacks of their reports.
scripts/install-deps.sh clang libclang-rt-dev llvm

build=build-fuzz
work=$build/fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DNORV_BUILD_TESTS=ON -DNORV_BUILD_FUZZERS=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" -j"$(nproc)" --target fuzzers

# The fuzzers' session folders and the files they write go to a temporary
# folder of this run's own, in memory where there is one.
tmp=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rm -rf "$work"
mkdir -p "$work"
TMPDIR="$tmp" "$build/tests/fuzz/fuzz_seeds" "$work/seeds"

# AddressSanitizer holds freed memory back for 256 MB by default, which the
# memory limit would count as the target's own: 64 MB still catches a use
# after a recent free.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=64"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1"

# Inputs reach past the 1 MiB that the readers take, so that the limit
# itself is tried.
maxLength=$(((1 << 20) + (1 << 16)))

# Only a hang fails on time: the slowest inputs that the readers take, 1 MiB
# files, run in 0.2 to 0.5 s in these builds on a quiet machine and took up to
# 9 s with three times as many busy threads as cores. A reading's time is the
# benchmark's business, not the fuzzer's.
timeout=60

# Runs one target for the time given, from its seeds and its regression
# inputs; new inputs go to the first folder, and an input that fails to the
# target's corpus folder. Its output goes to its log, its exit status after it.
fuzzTarget()
{
    local target=$1
    local status=0
    TMPDIR="$tmp" "$build/tests/fuzz/${target}_fuzzer" \
        -max_total_time="$seconds" -rss_limit_mb=512 -timeout="$timeout" -max_len="$maxLength" \
        -dict="$work/seeds/xml.dict" -print_final_stats=1 -artifact_prefix="tests/fuzz/corpus/$target/" \
        "$work/found/$target" "$work/seeds/$target" "tests/fuzz/corpus/$target" \
        </dev/null >"$work/$target.log" 2>&1 || status=$?
    echo "$status" >"$work/$target.status"
}

# One of the statistics libFuzzer prints at the end of a target's log.
finalStat()
{
    awk -v key="stat::$2:" '$1 == key { print $2 }' "$work/$1.log"
}

# The targets run at the same time, each in a process of its own.
mapfile -t targets <"$build/fuzz-targets.txt"
for target in "${targets[@]}"; do
    mkdir -p "tests/fuzz/corpus/$target" "$work/found/$target" "$work/seeds/$target"
    ls "tests/fuzz/corpus/$target" >"$work/$target.before"
    fuzzTarget "$target" &
done
echo "Fuzzing ${targets[*]} for $seconds s"
wait

status=0
summary=()
for target in "${targets[@]}"; do
    corpus=tests/fuzz/corpus/$target
    if [ "$(cat "$work/$target.status")" = 0 ]; then
        summary+=("$target: $(finalStat "$target" number_of_executed_units) runs, $(finalStat "$target" average_exec_per_sec) per second, $(finalStat "$target" new_units_added) new inputs, peak $(finalStat "$target" peak_rss_mb) MB")
        continue
    fi

    status=1
    summary+=("$target: FAILED (log: $work/$target.log)")
    echo
    echo "== $target failed; the end of its log:"
    tail -n 150 "$work/$target.log"
    for input in $(comm -13 "$work/$target.before" <(ls "$corpus")); do
        echo
        echo "FAILED: $target: the input is saved as $corpus/$input."
        echo "Commit it as a regression input: ${target}_corpus_tests replays it."
        if [ "$(stat -c %s "$corpus/$input")" -le 65536 ]; then
            echo "Its bytes, to make it again elsewhere with base64 -d >$corpus/$input:"
            base64 -w 76 "$corpus/$input"
        else
            echo "It is larger than 64 KiB, too large to print here: the log above tells how it was made."
        fi
    done
done

echo
echo "Fuzzing, $seconds s per target:"
printf '  %s\n' "${summary[@]}"
exit $status
