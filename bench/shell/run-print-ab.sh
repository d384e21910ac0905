#!/bin/sh
# Two builds of shell_print_pdf on the same scripts, run in turn so that
# both see the same machine: ROUNDS of each (7 unless given) per script,
# then the medians of the print inside the process and of the whole
# process's wall time.
#
# bench/shell/run-print-ab.sh BEFORE_BIN AFTER_BIN SCRIPT.mqx... [-- ROUNDS]
# (the scripts as run-peer.sh or BM_OpenPaginatePrint with MQ_BENCH_MQX
# write them; put them on a RAM disk)
set -eu
before=${1:?usage: run-print-ab.sh BEFORE_BIN AFTER_BIN SCRIPT.mqx... [-- ROUNDS]}
after=${2:?usage: run-print-ab.sh BEFORE_BIN AFTER_BIN SCRIPT.mqx... [-- ROUNDS]}
shift 2
scripts=""
rounds=7
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then rounds=${2:-7}; break; fi
    scripts="$scripts $1"
    shift
done
work=$(mktemp -d "${TMPDIR:-/tmp}/mq-print-ab.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
export QT_QPA_PLATFORM=offscreen
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cpus"
for script in $scripts; do
    : >"$work/runs"
    round=1
    while [ "$round" -le "$rounds" ]; do
        for build in before after; do
            [ "$build" = before ] && bin=$before || bin=$after
            start=$(date +%s%N)
            line=$("$bin" "$script" "$work/out.pdf" 2>/dev/null)
            end=$(date +%s%N)
            echo "$build $(( (end - start) / 1000000 )) $(echo "$line" | sed -n 's/.*print_ms=\([0-9.]*\).*/\1/p')" >>"$work/runs"
        done
        round=$((round + 1))
    done
    for build in before after; do
        wall=$(awk -v b=$build '$1 == b { print $2 }' "$work/runs" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
        print=$(awk -v b=$build '$1 == b { print $3 }' "$work/runs" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
        echo "$(basename "$script") $build: print $print ms inside the process, whole process $wall ms (median of $rounds)"
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
