#!/usr/bin/env bash
# Figures of the log viewer: load time of journals of 15000 and 20000 lines, the time of one
# filter rebuild, the ratio of a load to a plain read of the same file, and the peak memory of a
# load (maximum resident set size by /usr/bin/time -v).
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
# The first load in a freshly started program against the first plain read (read, Windows-1251
# decode, line split) in another one, the programs' own start left out: the median of 9 runs each.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
scripts/netns.sh "$bench" --write-journal "$tmp/journal.log" 15000
median() {
    for _ in 1 2 3 4 5 6 7 8 9; do scripts/netns.sh "$bench" "$1" "$tmp/journal.log" 2>/dev/null; done |
        sort -g | sed -n 5p
}
load=$(median --first-load)
plain=$(median --first-plain)
echo "First load of 15000 lines: $load ms; first plain read of the same file: $plain ms"
awk -v l="$load" -v p="$plain" 'BEGIN { printf "Load against plain read: %.1f times\n", l / p }'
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
