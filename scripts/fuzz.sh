#!/usr/bin/env bash
# Builds the libFuzzer targets (the answer parser, the modem firmware write's answers) with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time inside the loopback-only network namespace.
#   scripts/fuzz.sh [seconds]     (default 60 for the answer parser, half of it for the board decoders)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
secs="${1:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVEMRAK_FUZZ=ON -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF \
    -DVEMRAK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_parse_answer fuzz_board_decoders fuzz_fw_answer
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
corpus="$build/corpus/parse_answer"
mkdir -p "$corpus"
scripts/netns.sh "$build/tests/fuzz/fuzz_parse_answer" -max_total_time="$secs" -max_len=8193 -timeout=10 \
    -print_final_stats=1 "$corpus" tests/fuzz/corpus
# The board decoders take payloads of up to 300 bytes in runs; half the time is plenty for them.
corpus="$build/corpus/board_decoders"
mkdir -p "$corpus"
scripts/netns.sh "$build/tests/fuzz/fuzz_board_decoders" -max_total_time="$(( (secs + 1) / 2 ))" -max_len=4096 \
    -timeout=10 -print_final_stats=1 "$corpus" tests/fuzz/corpus_boards
# The firmware write's answers: half the time as well.
corpus="$build/corpus/fw_answer"
mkdir -p "$corpus"
scripts/netns.sh "$build/tests/fuzz/fuzz_fw_answer" -max_total_time="$(( (secs + 1) / 2 ))" -max_len=1024 -timeout=10 \
    -print_final_stats=1 "$corpus" tests/fuzz/corpus_fw_answer
