#!/usr/bin/env bash
# Builds the libFuzzer targets (the answer parser, the modem firmware write's answers) with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time inside the loopback-only network namespace.
#   scripts/fuzz.sh [seconds-per-target]     (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
secs="${1:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVEMRAK_FUZZ=ON -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF \
    -DVEMRAK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_parse_answer fuzz_fw_answer
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
corpus="$build/corpus/parse_answer"
mkdir -p "$corpus"
scripts/netns.sh "$build/tests/fuzz/fuzz_parse_answer" -max_total_time="$secs" -max_len=8193 -timeout=10 \
    -print_final_stats=1 "$corpus" tests/fuzz/corpus
corpus="$build/corpus/fw_answer"
mkdir -p "$corpus"
scripts/netns.sh "$build/tests/fuzz/fuzz_fw_answer" -max_total_time="$secs" -max_len=1024 -timeout=10 \
    -print_final_stats=1 "$corpus" tests/fuzz/corpus_fw_answer
