#!/usr/bin/env bash
# Restoring an archive with --target beside tar -xzf of the same tree.
#
# Backs up a sample computer whose My Documents folder holds the benchmark
# corpus (bench/make_corpus.py; ZQ_BENCH_SMALL=1 for the small one, or
# ZQ_BENCH_CORPUS=DIR for a corpus already made), makes a tar.gz of the same
# tree, then times, in turn, the archive restored below a fresh folder of a
# second computer (--target), the archive restored where the programs keep
# their data on a fresh copy of that computer (--detect), and tar -xzf into
# a fresh folder. Each restored tree is
# checked against the corpus with a checksum list. The figures are whole
# runs, wall clock, as a user would wait for them.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${ZQ_BENCH_RUNS:-5}
work=${ZQ_BENCH_DIR:-/tmp/zq-restore-bench}
cmake --preset release >/dev/null
cmake --build --preset release --target zarvoquilloprime stub make-sample-machine ftp-bench-settings
bin=$PWD/build/release/bin

rm -rf "$work"
mkdir -p "$work/out"
corpus=${ZQ_BENCH_CORPUS:-}
if [ -z "$corpus" ]; then
  corpus=$work/corpus
  python3 bench/make_corpus.py ${ZQ_BENCH_SMALL:+--small} --out "$corpus" >/dev/null
fi
"$bin/make-sample-machine" "$work/from" >/dev/null
"$bin/make-sample-machine" "$work/to" >/dev/null
cp -a "$corpus" "$work/from/drive_c/users/alice/Documents/corpus"
"$bin/ftp-bench-settings" "$work/from" drive 'C:\Bench'
"$bin/zarvoquilloprime" -auto --machine "$work/from" >/dev/null
archive="$work/from/drive_c/Bench/Bench.exe"
tar -czf "$work/corpus.tar.gz" -C "$(dirname "$corpus")" "$(basename "$corpus")"
echo "archive $(stat -c %s "$archive") bytes, tar.gz $(stat -c %s "$work/corpus.tar.gz") bytes," \
     "corpus $(find "$corpus" -type f | wc -l) files"

sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
expected=$(sums "$corpus")
seconds() {
  local start=$EPOCHREALTIME
  "$@"
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.3f", e - s }'
}
restore() { "$archive" --machine "$work/to" --target "$1" >/dev/null; }
detect() { "$archive" --machine "$1" --detect >/dev/null; }
untar() { tar -xzf "$work/corpus.tar.gz" -C "$1"; }

for i in $(seq "$runs"); do
  mkdir "$work/out/r$i" "$work/out/t$i"
  cp -a "$work/to" "$work/out/d$i"
  r=$(seconds restore "$work/out/r$i")
  d=$(seconds detect "$work/out/d$i")
  t=$(seconds untar "$work/out/t$i")
  for tree in "r$i/corpus" "d$i/drive_c/users/alice/Documents/corpus" "t$i/$(basename "$corpus")"; do
    [ "$(sums "$work/out/$tree")" = "$expected" ] || { echo "run $i: $tree differs"; exit 1; }
  done
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }
  echo "run $i: tar -xzf $t s; restore --target $r s ($(ratio "$r" "$t")x tar)," \
       "--detect $d s ($(ratio "$d" "$t")x tar)"
  rm -rf "$work/out/r$i" "$work/out/d$i" "$work/out/t$i"
done
