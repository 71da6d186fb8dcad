#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang into build-fuzz/ and runs each for SECONDS
# (default 60) with its dictionary and seed corpus. New inputs go to build-fuzz/corpus/, never into
# the repository. Exits non-zero when a target crashed, leaked, hung or broke one of its invariants;
# the input that did it is kept under build-fuzz/findings/ and its path printed.
#
#   scripts/fuzz.sh [SECONDS]
#   QUILLON_FUZZ_TARGETS="hex_text_fuzzer"   only these targets
#   QUILLON_FUZZ_RUNS=10000000               this many executions per target instead of a time
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi

scripts/install-packages.sh clang-14 libclang-rt-14-dev cmake make pkg-config qt6-base-dev qt6-serialport-dev \
    libudev-dev libgensio-dev libssl-dev

build=build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Debug keeps Qt's assertions on; -O2 keeps the runs fast.
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -DQUILLON_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O2 -g" "${launcher[@]}" >/dev/null
jobs=$(nproc)
((jobs > 2)) && jobs=2
cmake --build "$build" --target quillon_fuzzers -j"$jobs"

# Target and the longest input it is given. A full listing is under 4 KiB: each fill searches the
# whole input once per row, so a longer one only slows the runs.
declare -A max_len=(
    [listing_fill_fuzzer]=4096
    [reply_matcher_fuzzer]=9000
    [firmware_loader_fuzzer]=6000
    [hex_text_fuzzer]=1024
    [settings_file_fuzzer]=9000
    [console_text_fuzzer]=512
    [secret_mask_fuzzer]=1024
)
targets=${QUILLON_FUZZ_TARGETS:-${!max_len[*]}}
limit=(-max_total_time="$seconds")
[ -n "${QUILLON_FUZZ_RUNS:-}" ] && limit=(-runs="$QUILLON_FUZZ_RUNS")

export UBSAN_OPTIONS=print_stacktrace=1
# A use after free within a run is still caught with a small quarantine; the default 256 MiB makes
# every run touch fresh pages and halves the speed.
export ASAN_OPTIONS=quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}
failed=0
printf '%-24s %12s %9s %8s %12s  %s\n' target executions exec/s seconds corpus result
for target in $targets; do
    name=${target%_fuzzer}
    [ -n "${max_len[$target]:-}" ] || { echo "unknown target $target" >&2; exit 2; }
    corpus="$build/corpus/$name"
    findings="$build/findings/$name"
    log="$build/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$build/dict" "$build/logs"
    # One dictionary per target: the protocol's words and the target's own.
    cat fuzz/dict/protocol.dict "fuzz/dict/$name.dict" >"$build/dict/$name.dict"
    start=$(date +%s)
    status=0
    "$build/fuzz/$target" "${limit[@]}" -max_len="${max_len[$target]}" -timeout=10 -print_final_stats=1 \
        -dict="$build/dict/$name.dict" -artifact_prefix="$findings/" "$corpus" "fuzz/corpus/$name" >"$log" 2>&1 ||
        status=$?
    elapsed=$(($(date +%s) - start))
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    # The corpus as libFuzzer counts it at the end: inputs/bytes.
    size=$(grep -o 'corp: [^ ]*' "$log" | tail -1 | cut -d' ' -f2)
    result=ok
    if ((status != 0)); then
        failed=1
        result="FOUND (exit $status), log $log"
        artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -1)
        [ -n "$artifact" ] && result="$result, input $artifact"
        grep -m1 -A1 -E "invariant broken|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error" "$log" >&2 || true
    fi
    printf '%-24s %12s %9s %8s %12s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "$elapsed" "${size:-?}" "$result"
done
exit $failed
