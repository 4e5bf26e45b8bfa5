#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time inside the loopback-only network namespace:
# fuzz_parse_answer (datagrams through the receive queue and the answer parser) and fuzz_zklog
# (the modem journal's answers, requests, grid selection and read dialog).
#   scripts/fuzz.sh [seconds-per-target]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
secs="${1:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVEMRAK_FUZZ=ON -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF \
    -DVEMRAK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_parse_answer fuzz_zklog
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# target, maximum input length, seed corpus
run() {
    local corpus="$build/corpus/$1"
    mkdir -p "$corpus"
    scripts/netns.sh "$build/tests/fuzz/fuzz_$1" -max_total_time="$secs" -max_len="$2" -timeout=10 \
        -print_final_stats=1 "$corpus" "$3"
}
run parse_answer 8193 tests/fuzz/corpus
run zklog 16384 tests/fuzz/corpus_zklog
