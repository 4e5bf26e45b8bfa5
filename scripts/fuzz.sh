#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for a bounded time inside the loopback-only network namespace: the
# answer parser (most datagrams with their right checksum), the modem and amplifier decoders, the
# termination board answers with the flash engine, termination board update files (good ones of
# up to 1023 blocks among them, built from a small header), and the modem journal (its answers
# among its requests, the grid's selection and the read dialog's steps), the modem firmware write's
# answers, the settings file, and any file as a journal for the log viewer.
#   scripts/fuzz.sh [seconds]     (default 60 shared by the answer parser and the settings file, a
#                                  quarter of it for the latter; half of it for each of the others)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
secs="${1:-60}"
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVEMRAK_FUZZ=ON -DVEMRAK_WERROR=ON -DVEMRAK_TESTS=OFF \
    -DVEMRAK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_parse_answer fuzz_board_decoders fuzz_vt_answer fuzz_vt_firmware fuzz_zklog \
    fuzz_fw_answer fuzz_settings fuzz_viewer_loader
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# target, seconds, maximal input length, the seeds kept in the repository
run() {
    local target="$1" time="$2" maxlen="$3" seeds="$4"
    local corpus="$build/corpus/${target#fuzz_}"
    mkdir -p "$corpus"
    scripts/netns.sh "$build/tests/fuzz/$target" -max_total_time="$time" -max_len="$maxlen" -timeout=10 \
        -print_final_stats=1 "$corpus" "$seeds"
}
half=$(( (secs + 1) / 2 ))
quarter=$(( (secs + 3) / 4 ))
run fuzz_parse_answer "$(( secs - quarter > 0 ? secs - quarter : 1 ))" 8193 tests/fuzz/corpus
# The board decoders take payloads of up to 300 bytes in runs; half the time is plenty for them.
run fuzz_board_decoders "$half" 4096 tests/fuzz/corpus_boards
run fuzz_vt_answer "$half" 4096 tests/fuzz/corpus_vt_answer
run fuzz_vt_firmware "$half" 8192 tests/fuzz/corpus_vt_firmware
# Journal answers of up to 1023 bytes each, in runs of operations.
run fuzz_zklog "$half" 16384 tests/fuzz/corpus_zklog
run fuzz_fw_answer "$half" 1024 tests/fuzz/corpus_fw_answer
# A settings file is a few kilobytes (its first byte chooses the screens it is read against).
run fuzz_settings "$quarter" 8192 tests/fuzz/corpus_settings
# Journal files of up to 15000 short lines, so that the line cap is reached.
run fuzz_viewer_loader "$half" 32768 tests/fuzz/corpus_viewer_loader
