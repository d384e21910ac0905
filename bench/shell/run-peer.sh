#!/bin/sh
# The peer comparison as whole processes on the same script: our program
# (shell_print_pdf) opening a .mqx and printing it to PDF as File > Print
# does, against the npm Fountain-to-PDF converter afterwriting on the same
# script as Fountain, at 120 and 480 pages. Runs alternate, ROUNDS of each
# (5 unless given); prints each run and then the medians, their ratios,
# peak memory (/usr/bin/time -v), pdfinfo's page counts of both PDFs, and
# our print's time inside the process against one full layout of the
# script (BM_FullLayout, the same run).
#
# bench/shell/run-peer.sh BUILD_DIR [ROUNDS]   (BUILD_DIR: a Release build
# with MQ_BUILD_BENCH=ON and shell_window_benchmark, shell_print_pdf built)
#
# afterwriting is installed into BUILD_DIR/peer/afterwriting on the first
# run (npm, without its install scripts); it is this benchmark's alone,
# never a build or test dependency. Scripts and PDFs go to a folder on the
# RAM disk, so that the PDF's safe-save fsyncs do not time the disk.
set -eu

build=$(cd "${1:?usage: run-peer.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-5}
bench="$build/bench/shell_window_benchmark"
ours="$build/bench/shell_print_pdf"
peer_home="$build/peer/afterwriting"
for tool in node npm pdfinfo /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "run-peer.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$bench" ] && [ -x "$ours" ] || { echo "run-peer.sh: build shell_window_benchmark and shell_print_pdf in $build" >&2; exit 1; }

if [ ! -f "$peer_home/node_modules/afterwriting/awc.js" ]; then
    mkdir -p "$peer_home"
    npm install --ignore-scripts --no-audit --no-fund --prefix "$peer_home" afterwriting >/dev/null
fi
awc="$peer_home/node_modules/afterwriting/awc.js"

ram=/dev/shm
[ -d "$ram" ] && [ -w "$ram" ] || ram=${TMPDIR:-/tmp}
work=$(mktemp -d "$ram/mq-peer.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM

# The scripts, as the shell benchmark's generator makes them for its rows.
for pages in 120 480; do
    MQ_BENCH_MQX="$work/s$pages.mqx" MQ_BENCH_FOUNTAIN="$work/s$pages.fountain" \
        "$bench" --benchmark_filter="BM_OpenPaginatePrint/$pages/" >/dev/null 2>&1
    [ -s "$work/s$pages.mqx" ] && [ -s "$work/s$pages.fountain" ] ||
        { echo "run-peer.sh: the $pages-page scripts were not written" >&2; exit 1; }
done

# One timed whole process: "wall_s peak_kib" from /usr/bin/time -v.
timed() {
    /usr/bin/time -v "$@" >"$work/out" 2>"$work/time" || { cat "$work/out" "$work/time" >&2; exit 1; }
    awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + t[i] }
                /Maximum resident set size/ { kib = $2 }
                END { printf "%.3f %d\n", s, kib }' "$work/time"
}
pdf_pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One full layout of each script, the yardstick of the print inside the
# process (BM_FullLayout's time per layout, in ms).
"$bench" --benchmark_filter='BM_FullLayout/' --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_FullLayout\// { split($1, n, "/"); print n[2], $3 }' >"$work/layouts"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cpus"
for pages in 120 480; do
    : >"$work/ours$pages"
    : >"$work/peer$pages"
    : >"$work/print$pages"
    round=1
    while [ "$round" -le "$rounds" ]; do
        # Our program's fresh home (its preferences) on the RAM disk too.
        o=$(TMPDIR="$work" timed "$ours" "$work/s$pages.mqx" "$work/ours$pages.pdf")
        inside=$(cat "$work/out")
        p=$(timed node "$awc" --source "$work/s$pages.fountain" --pdf "$work/peer$pages.pdf" --overwrite \
            --setting print_profile=usletter)
        echo "$o" >>"$work/ours$pages"
        echo "$inside" | sed -n 's/.*print_ms=\([0-9.]*\).*/\1/p' >>"$work/print$pages"
        echo "$p" >>"$work/peer$pages"
        echo "$pages pages, round $round: ours ${o% *} s ${o#* } KiB ($inside); peer ${p% *} s ${p#* } KiB"
        round=$((round + 1))
    done
    ow=$(cut -d' ' -f1 "$work/ours$pages" | median)
    pw=$(cut -d' ' -f1 "$work/peer$pages" | median)
    om=$(cut -d' ' -f2 "$work/ours$pages" | median)
    pm=$(cut -d' ' -f2 "$work/peer$pages" | median)
    printms=$(median <"$work/print$pages")
    layoutms=$(awk -v n="$pages" '$1 == n { print $2 }' "$work/layouts")
    awk -v n="$pages" -v p="$printms" -v l="${layoutms:-0}" 'BEGIN {
        if (l > 0) printf "%d pages: print %.1f ms inside the process, %.2f full layouts of %.2f ms (goal 10)\n", n, p, p / l, l }'
    awk -v n="$pages" -v ow="$ow" -v pw="$pw" -v om="$om" -v pm="$pm" \
        -v op="$(pdf_pages "$work/ours$pages.pdf")" -v pp="$(pdf_pages "$work/peer$pages.pdf")" 'BEGIN {
        printf "%d pages, median of the rounds: ours %.3f s %.1f MiB, %d PDF pages; peer %.3f s %.1f MiB, %d PDF pages\n",
               n, ow, om / 1024, op, pw, pm / 1024, pp
        printf "%d pages: peer wall / ours %.2fx (goal 10x), our peak memory / peer %.2f (goal 0.5)\n",
               n, pw / ow, om / pm }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
