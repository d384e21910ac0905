#!/usr/bin/env bash
# Packs and expands three data sets with MQZip and, side by side, with
# tar -cf - | gzip -6 and gzip -dc | tar -x (and tar -cf - | pigz -6,
# pigz -dc | tar -x, zip and unzip where installed); prints wall times, the
# ratios to tar with gzip and to pigz, and peak memory.
#
#   bench/archive/run.sh [MQZip]      (default build/bench/bin/MQZip, from `make bench`)
#
# TREE        folder whose source files make data set 1 (default /usr/include)
# TREE_MB     most megabytes of data set 1 (default 110)
# TREE_FILES  most files of data set 1 (default 2000; from /usr/include about 103 MB)
# SMALL       number of 1-4 KB files of data set 2 (default 20000)
# BIG_MB      size of data set 3, mixed: a quarter random, the rest text and
#             system libraries (default 1024)
# THREADS     threads of MQZip (MQZIP_THREADS) and of pigz -p (default: the cores)
# REPEAT      runs per measurement, the median counts (default 5)
# BIG_REPEAT  runs per measurement of data set 3 (default REPEAT)
# SETS        data sets to run (default "tree small big")
# WORK        scratch folder (default a new one under /tmp, removed at the end); data
#             sets already in a given WORK are used again
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
MQZIP=$(realpath "${1:-$ROOT/build/bench/bin/MQZip}")
TREE=${TREE:-/usr/include}
TREE_MB=${TREE_MB:-110}
TREE_FILES=${TREE_FILES:-2000}
SMALL=${SMALL:-20000}
BIG_MB=${BIG_MB:-1024}
REPEAT=${REPEAT:-5}
BIG_REPEAT=${BIG_REPEAT:-$REPEAT}
SETS=${SETS:-tree small big}
THREADS=${THREADS:-$(nproc)}
export MQZIP_THREADS=$THREADS
TIME=/usr/bin/time

[ -x "$MQZIP" ] || { echo "no MQZip at $MQZIP (run make bench)" >&2; exit 1; }
[ -x "$TIME" ] || { echo "needs GNU time (Debian package time)" >&2; exit 1; }
if [ -z "${WORK:-}" ]; then
  WORK=$(mktemp -d /tmp/mqzip-bench.XXXXXX)
  trap 'rm -rf "$WORK"' EXIT
fi
mkdir -p "$WORK/data"
HAVE_ZIP=0
if command -v zip >/dev/null && command -v unzip >/dev/null; then HAVE_ZIP=1; fi
HAVE_PIGZ=0
if command -v pigz >/dev/null; then HAVE_PIGZ=1; fi

# Data set 1: real source files of 20 to 400 KB (about 50 KB on average) in
# their folders, in path order, until TREE_FILES files or TREE_MB.
make_tree() {
  [ -d "$TREE" ] || { echo "no tree to copy: set TREE" >&2; exit 1; }
  echo "data set 1 copied from $TREE"
  mkdir -p "$WORK/data/tree"
  (cd "$TREE" && find . -type f -size +20k -size -400k -printf '%s %p\n' | sort -k2 |
    awk -v limit=$((TREE_MB * 1024 * 1024)) -v most="$TREE_FILES" \
      '{ if (total + $1 > limit || count >= most) exit; total += $1; count++; sub(/^[0-9]+ /, ""); print }' |
    tr '\n' '\0' | xargs -0 cp --parents -t "$WORK/data/tree")
}

# Data set 2: many small files of script-like text.
make_small() {
  mkdir -p "$WORK/data/small"
  perl -e '
    my ($root, $count) = @ARGV; srand(42);
    my @w = ("INT. KITCHEN - NIGHT\n", "She turns to the door. ", "(CONT'"'"'D)\n", "FADE OUT.\n", "JANE\n");
    for my $i (0 .. $count - 1) {
      my $dir = "$root/d" . ($i % 200); mkdir $dir unless -d $dir;
      my $size = 1024 + int(rand(3072)); my $s = "";
      while (length($s) < $size) { $s .= rand() < 0.2 ? join("", map { chr(int(rand(256))) } 1..32) : $w[int(rand(@w))]; }
      open(my $f, ">", "$dir/f$i") or die; binmode $f; print $f substr($s, 0, $size); close $f;
    }' "$WORK/data/small" "$SMALL"
}

# Data set 3: a quarter random bytes, the rest script-like text and copies
# of the system's libraries, in files of 1 to 64 MB.
make_big() {
  mkdir -p "$WORK/data/big/random" "$WORK/data/big/text" "$WORK/data/big/lib"
  local quarter=$((BIG_MB * 1024 * 1024 / 4)) i
  for i in 1 2 3 4; do head -c $((quarter / 4)) /dev/urandom > "$WORK/data/big/random/r$i.bin"; done
  perl -e '
    my ($root, $bytes) = @ARGV; srand(7);
    my @w = ("INT. KITCHEN - NIGHT\n", "She turns to the door. ", "(CONT'"'"'D)\n", "FADE OUT.\n", "JANE\n");
    my $page = ""; $page .= $w[int(rand(@w))] while length($page) < 1 << 20;
    for my $n (1 .. 6) {
      open(my $f, ">", "$root/script$n.txt") or die;
      for (1 .. int($bytes / 6 / (1 << 20))) { print $f substr($page, int(rand(4096))), "PAGE $n-$_\n"; }
      close $f;
    }' "$WORK/data/big/text" "$quarter"
  local limit=$((quarter * 2)) total=0
  while read -r size path; do
    if [ $((total + size)) -gt $limit ]; then continue; fi
    cp "$path" "$WORK/data/big/lib/$(basename "$path")-$total"
    total=$((total + size))
  done < <(find /usr/lib -type f -size +1M -size -64M -printf '%s %p\n' | sort -k2)
}

# Runs a command a number of times after the setup; prints "seconds peak-kilobytes" of the median run.
measure() {
  local repeat=$1 setup=$2; shift 2
  : > "$WORK/runs"
  for _ in $(seq "$repeat"); do
    eval "$setup"
    sync
    "$TIME" -f '%e %M' -o "$WORK/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    cat "$WORK/time" >> "$WORK/runs"
  done
  sort -n "$WORK/runs" | awk '{ s[NR] = $1; k[NR] = $2 } END { m = int((NR + 1) / 2); print s[m], k[m] }'
}

ratio() { awk "BEGIN{ if ($2 > 0) printf \"%.2f\", $1 / $2; else print \"-\" }"; }

echo "MQZip: $MQZIP"
echo "making data sets in $WORK/data ..."
for set in $SETS; do [ -d "$WORK/data/$set" ] || "make_$set"; done

echo "threads: $THREADS"
printf '\n%-6s %6s %6s | %7s %7s %5s %7s %5s %7s %7s | %7s %7s %5s %7s %5s %7s | %8s %8s %7s %7s\n' \
  set files MB pack tar+gz ratio pigz ratio zip "pk KB" expand gz+tar ratio pigz ratio unzip "peak KB" runs "mqz MB" "tgz MB"
cd "$WORK/data"
for set in $SETS; do
  files=$(find "$set" -type f | wc -l)
  mb=$(du -sm --apparent-size "$set" | cut -f1)
  repeat=$REPEAT
  [ "$set" = big ] && repeat=$BIG_REPEAT
  a="$WORK/$set"

  read -r pack_s pack_kb < <(measure "$repeat" "rm -f '$a.mqz'" "$MQZIP" -c "$set" "$a.mqz")
  read -r tgz_s _ < <(measure "$repeat" "rm -f '$a.tgz'" bash -c "tar -cf - '$set' | gzip -6 > '$a.tgz'")
  pigzc_s=-
  if [ $HAVE_PIGZ = 1 ]; then
    read -r pigzc_s _ < <(measure "$repeat" "rm -f '$a.pgz'" bash -c "tar -cf - '$set' | pigz -6 -p $THREADS > '$a.pgz'")
    rm -f "$a.pgz"
  fi
  zip_s=-
  if [ $HAVE_ZIP = 1 ]; then
    read -r zip_s _ < <(measure "$repeat" "rm -f '$a.zip'" zip -6 -q -r "$a.zip" "$set")
  fi

  read -r x_s x_kb < <(measure "$repeat" "rm -rf '$WORK/x'" "$MQZIP" -d "$a.mqz" "$WORK/x")
  read -r untgz_s _ < <(measure "$repeat" "rm -rf '$WORK/x'; mkdir '$WORK/x'" \
    bash -c "gzip -dc '$a.tgz' | tar -x -C '$WORK/x'")
  pigz_s=-
  if [ $HAVE_PIGZ = 1 ]; then
    read -r pigz_s _ < <(measure "$repeat" "rm -rf '$WORK/x'; mkdir '$WORK/x'" \
      bash -c "pigz -dc '$a.tgz' | tar -x -C '$WORK/x'")
  fi
  unzip_s=-
  if [ $HAVE_ZIP = 1 ]; then
    read -r unzip_s _ < <(measure "$repeat" "rm -rf '$WORK/x'" unzip -q "$a.zip" -d "$WORK/x")
  fi
  rm -rf "$WORK/x"

  printf '%-6s %6d %6d | %7s %7s %5s %7s %5s %7s %7s | %7s %7s %5s %7s %5s %7s | %8s %8s %7s %7s\n' \
    "$set" "$files" "$mb" "$pack_s" "$tgz_s" "$(ratio "$pack_s" "$tgz_s")" "$pigzc_s" "$(ratio "$pack_s" "$pigzc_s")" \
    "$zip_s" "$pack_kb" "$x_s" "$untgz_s" "$(ratio "$x_s" "$untgz_s")" "$pigz_s" "$(ratio "$x_s" "$pigz_s")" \
    "$unzip_s" "$x_kb" "$repeat" \
    "$(du -m --apparent-size "$a.mqz" | cut -f1)" "$(du -m --apparent-size "$a.tgz" | cut -f1)"
done
echo
echo "pack = MQZip -c, expand = MQZip -d, tar+gz = tar -cf - | gzip -6, pigz (pack) = tar -cf - | pigz -6 -p THREADS,"
echo "gz+tar = gzip -dc | tar -x, pigz (expand) = pigz -dc | tar -x (seconds, median of the runs); each"
echo "ratio = MQZip / the column before it; pk KB and peak KB = maximum resident size of MQZip -c and"
echo "MQZip -d. Goals: pack <= 1.5 x pigz, expand <= 1.0 x pigz, peak KB flat in the size."
