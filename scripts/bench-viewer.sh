#!/usr/bin/env bash
# Figures of the log viewer: load time of journals of 15000 and 20000 lines, the time of one
# filter rebuild, and the peak memory of a load (maximum resident set size by /usr/bin/time -v).
#   scripts/bench-viewer.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh time
cmake -S . -B build -G Ninja -DVEMRAK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bench_viewer
export QT_QPA_PLATFORM=offscreen
bench=build/tools/bench/viewer/bench_viewer
scripts/netns.sh "$bench" --benchmark_min_time=2
echo
echo "Peak memory (one load into the window, program start included):"
for lines in 15000 20000; do
    rss=$(scripts/netns.sh /usr/bin/time -v "$bench" --benchmark_filter="BM_LoadJournal/$lines\$" \
              --benchmark_min_time=0 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
    echo "  journal of $lines lines: ${rss} kB"
done
base=$(scripts/netns.sh /usr/bin/time -v "$bench" --benchmark_filter=none 2>&1 >/dev/null |
           sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "  program without a benchmark: ${base} kB"
