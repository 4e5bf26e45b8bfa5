#!/usr/bin/env bash
# Figures of the log viewer: load time of journals of 15000 and 20000 lines, the time of one
# filter rebuild, the load against its floor (a plain read of the same file: read, Windows-1251
# decode and line split with Qt alone), warm and cold, and the peak memory of a load (maximum
# resident set size by /usr/bin/time -v). Exits non-zero when the warm ratio misses its goal.
#   scripts/bench-viewer.sh [pairs, default 61]
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-61}"
scripts/deps.sh time
cmake -S . -B build -G Ninja -DVEMRAK_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target bench_viewer
export QT_QPA_PLATFORM=offscreen
bench=build/tools/bench/viewer/bench_viewer
scripts/netns.sh "$bench" --benchmark_min_time=2
echo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
scripts/netns.sh "$bench" --write-journal "$tmp/journal.log" 15000 2>/dev/null
# Warm: loads and plain reads in turns in one program (the figure with a goal).
status=0
warm=$(scripts/netns.sh "$bench" --warm-ratio "$tmp/journal.log" "$pairs" 2>/dev/null) || status=$?
# Cold: the first load in a freshly started program against the first plain read in another one,
# the programs' own start left out: 9 runs each, their median and, on a busy machine the steadier
# figure, their fastest. First touches of memory and code pages weigh most here: reported only.
runs() {
    for _ in 1 2 3 4 5 6 7 8 9; do scripts/netns.sh "$bench" "$1" "$tmp/journal.log" 2>/dev/null; done | sort -g
}
load=$(runs --first-load)
plain=$(runs --first-plain)
echo "$warm"
for pick in "median:5" "fastest:1"; do
    l=$(sed -n "${pick#*:}p" <<<"$load")
    p=$(sed -n "${pick#*:}p" <<<"$plain")
    awk -v w="${pick%:*}" -v l="$l" -v p="$p" \
        'BEGIN { printf "Cold first load of 15000 lines against a first plain read, %s of 9: %.2f times (%.2f ms against %.2f ms); reported, no goal\n", w, l / p, l, p }'
done
echo
echo "Peak memory (one load into the window, program start included):"
for lines in 15000 20000; do
    rss=$(scripts/netns.sh /usr/bin/time -v "$bench" --benchmark_filter="BM_LoadJournal/$lines\$" \
              --benchmark_min_time=0 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
    echo "  journal of $lines lines: ${rss} kB (no goal)"
done
base=$(scripts/netns.sh /usr/bin/time -v "$bench" --benchmark_filter=none 2>&1 >/dev/null |
           sed -n 's/.*Maximum resident set size (kbytes): //p')
echo "  program without a benchmark: ${base} kB (no goal)"
if [ "$status" -ne 0 ]; then
    echo "The warm load misses its goal (at most 3 times its floor)." >&2
fi
exit "$status"
