#!/usr/bin/env bash
# Packs and expands three data sets with MQZip and, side by side, with
# tar -cf - | gzip -6 and gzip -dc | tar -x (and zip/unzip where installed);
# prints wall times, the ratios to tar with gzip, and peak memory.
#
#   bench/archive/run.sh [MQZip]      (default build/bench/bin/MQZip, from `make bench`)
#
# TREE      folder copied as data set 1 (default: the project's build tree when it
#           holds 1000 files or more, else the system's libraries, which are much alike)
# TREE_MB   size the copy of TREE is trimmed to (default 150)
# SMALL     number of 1-4 KB files of data set 2 (default 20000)
# BIG_MB    size of the random file of data set 3 (default 1024)
# REPEAT    runs per measurement, the fastest counts (default 3; 1 for data set 3)
# WORK      scratch folder (default a new one under /tmp, removed at the end)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
MQZIP=$(realpath "${1:-$ROOT/build/bench/bin/MQZip}")
TREE=${TREE:-}
TREE_MB=${TREE_MB:-150}
SMALL=${SMALL:-20000}
BIG_MB=${BIG_MB:-1024}
REPEAT=${REPEAT:-3}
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

# Data set 1: a real tree of 1-2 thousand files, copied until TREE_MB.
make_tree() {
  local source=$TREE
  if [ -z "$source" ]; then
    for candidate in "$ROOT/build/test" "$ROOT/build/app" /usr/lib/x86_64-linux-gnu /usr/lib; do
      if [ -d "$candidate" ] && [ "$(find "$candidate" -type f | head -1000 | wc -l)" -ge 1000 ]; then
        source=$candidate; break
      fi
    done
  fi
  echo "data set 1 copied from $source"
  [ -n "$source" ] || { echo "no tree to copy: set TREE" >&2; exit 1; }
  local limit=$((TREE_MB * 1024 * 1024)) total=0 count=0
  mkdir -p "$WORK/data/tree"
  (cd "$source" && find . -type f ! -path './Testing/*' -size -64M -printf '%s %p\n') |
    sort -k2 | while read -r size path; do
      if [ $((total + size)) -gt $limit ] || [ $count -ge 1500 ]; then continue; fi
      mkdir -p "$WORK/data/tree/$(dirname "$path")"
      cp "$source/$path" "$WORK/data/tree/$path"
      total=$((total + size)); count=$((count + 1))
    done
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

make_big() {
  mkdir -p "$WORK/data/big"
  head -c "$((BIG_MB * 1024 * 1024))" /dev/urandom > "$WORK/data/big/random.bin"
}

# Runs a command REPEAT times after the setup; prints "seconds peak-kilobytes" of the fastest run.
measure() {
  local repeat=$1 setup=$2; shift 2
  local best="" best_kb=0
  for _ in $(seq "$repeat"); do
    eval "$setup"
    sync
    "$TIME" -f '%e %M' -o "$WORK/time" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    read -r secs kb < "$WORK/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($secs < $best)}"; then best=$secs; best_kb=$kb; fi
  done
  echo "$best $best_kb"
}

ratio() { awk "BEGIN{ if ($2 > 0) printf \"%.2f\", $1 / $2; else print \"-\" }"; }

echo "MQZip: $MQZIP"
echo "making data sets in $WORK/data ..."
make_tree; make_small; make_big

printf '\n%-6s %6s %8s | %8s %8s %6s %8s | %8s %8s %6s %8s | %9s %9s %9s\n' \
  set files MB "pack" "tar|gz" ratio zip "expand" "gz|tar" ratio unzip "peak KB" "mqz MB" "tgz MB"
cd "$WORK/data"
for set in tree small big; do
  files=$(find "$set" -type f | wc -l)
  mb=$(du -sm --apparent-size "$set" | cut -f1)
  repeat=$REPEAT
  [ "$set" = big ] && repeat=1
  a="$WORK/$set"

  read -r pack_s _ < <(measure "$repeat" "rm -f '$a.mqz'" "$MQZIP" -c "$set" "$a.mqz")
  read -r tgz_s _ < <(measure "$repeat" "rm -f '$a.tgz'" bash -c "tar -cf - '$set' | gzip -6 > '$a.tgz'")
  zip_s=-
  if [ $HAVE_ZIP = 1 ]; then
    read -r zip_s _ < <(measure "$repeat" "rm -f '$a.zip'" zip -6 -q -r "$a.zip" "$set")
  fi

  read -r x_s x_kb < <(measure "$repeat" "rm -rf '$WORK/x'" "$MQZIP" -d "$a.mqz" "$WORK/x")
  read -r untgz_s _ < <(measure "$repeat" "rm -rf '$WORK/x'; mkdir '$WORK/x'" \
    bash -c "gzip -dc '$a.tgz' | tar -x -C '$WORK/x'")
  unzip_s=-
  if [ $HAVE_ZIP = 1 ]; then
    read -r unzip_s _ < <(measure "$repeat" "rm -rf '$WORK/x'" unzip -q "$a.zip" -d "$WORK/x")
  fi
  rm -rf "$WORK/x"

  printf '%-6s %6d %8d | %8s %8s %6s %8s | %8s %8s %6s %8s | %9s %9s %9s\n' \
    "$set" "$files" "$mb" "$pack_s" "$tgz_s" "$(ratio "$pack_s" "$tgz_s")" "$zip_s" \
    "$x_s" "$untgz_s" "$(ratio "$x_s" "$untgz_s")" "$unzip_s" "$x_kb" \
    "$(du -m --apparent-size "$a.mqz" | cut -f1)" "$(du -m --apparent-size "$a.tgz" | cut -f1)"
done
echo
echo "pack = MQZip -c, expand = MQZip -d (seconds, fastest of the runs); ratio = MQZip / tar with gzip;"
echo "peak KB = maximum resident size of MQZip -d. Targets: pack ratio <= 1.1, expand ratio <= 1.5."
