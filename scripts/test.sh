#!/usr/bin/env bash
# Builds everything (warnings are errors) and runs every test inside a loopback-only network
# namespace on Qt's offscreen platform.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

build=build
args=(-DVEMRAK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
    build=build-asan
    args=(-DVEMRAK_WERROR=ON -DVEMRAK_SANITIZE=ON -DVEMRAK_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cmake -S . -B "$build" -G Ninja "${args[@]}" >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
scripts/netns.sh ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
