#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time inside the loopback-only network namespace: the
# answer parser (datagrams through the receive queue), the board decoders, and the modem journal
# (its answers among its requests, the grid's selection and the read dialog's steps).
#   scripts/fuzz.sh [seconds]     (default 60 for the answer parser, half of it for each of the others)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
secs="${1:-60}"
half="$(( (secs + 1) / 2 ))"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVEMRAK_FUZZ=ON -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF \
    -DVEMRAK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_parse_answer fuzz_board_decoders fuzz_zklog
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# target, seconds, maximum input length, seed corpus
run() {
    local corpus="$build/corpus/$1"
    mkdir -p "$corpus"
    scripts/netns.sh "$build/tests/fuzz/fuzz_$1" -max_total_time="$2" -max_len="$3" -timeout=10 \
        -print_final_stats=1 "$corpus" "$4"
}
run parse_answer "$secs" 8193 tests/fuzz/corpus
# The board decoders take payloads of up to 300 bytes in runs; half the time is plenty for them.
run board_decoders "$half" 4096 tests/fuzz/corpus_boards
# Journal answers up to 1023 bytes each, in runs of operations.
run zklog "$half" 16384 tests/fuzz/corpus_zklog
