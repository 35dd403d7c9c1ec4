#!/usr/bin/env bash
# Every performance figure of the project beside its peer, in one run.
#
#   backup   zarvoquilloprime -auto of a sample computer whose My Documents
#            holds the benchmark corpus (bench/make_corpus.py; no encryption)
#            vs tar -c | pigz -1 -p N, tar -c | gzip -1, tar -c | zstd -1 -T0
#            of the same folder, N being the number of cores
#   restore  that archive with --target and in detect mode vs tar -xzf of the
#            pigz archive; the restored tree must equal the original (diff -r)
#   search   the disk search vs find(1) with the same patterns (search_bench)
#   codec    vs zlib level 1 with fixed codes, and the cipher vs OpenSSL
#            (codec_bench)
#   memory   peak RSS of a backup, of a restore and of the disk search's
#            result tree for 10,000 and 100,000 small files
#            (bench/make_many_files.py), 1,000,000 with ZQ_BENCH_MILLION=1
#
# Timings are wall clock, the best of ZQ_BENCH_RUNS runs (default 3), ours and
# the peers taking turns run by run. A ratio is the peer's time over ours:
# above 1.00x we are faster. ZQ_BENCH_SMALL=1 uses the small corpus,
# ZQ_BENCH_DIR the work folder (default /tmp/zq-bench, removed first).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

runs=${ZQ_BENCH_RUNS:-3}
work=${ZQ_BENCH_DIR:-/tmp/zq-bench}
counts="10000 100000"
[ "${ZQ_BENCH_MILLION:-0}" = 1 ] && counts="$counts 1000000"
cores=$(nproc)

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target zarvoquilloprime stub make-sample-machine \
  ftp-bench-settings codec_bench search_bench search-memory >/dev/null
bin=$root/build/release/bin
benches=$root/build/release/bench

rm -rf "$work"
mkdir -p "$work"

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $cores cores," \
     "$(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo) memory"
echo "commit:  $(git log -1 --format='%h %s' | cut -c1-72)"

# ---------------------------------------------------------------- helpers

declare -A best
# timed NAME SETUP COMMAND: runs SETUP untimed, then COMMAND, and keeps the
# best wall time of NAME in seconds.
timed() {
  eval "$2"
  local start=$EPOCHREALTIME
  eval "$3"
  local t
  t=$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.3f", e - s }')
  if [ -z "${best[$1]:-}" ] || awk -v a="$t" -v b="${best[$1]}" 'BEGIN { exit !(a < b) }'; then
    best[$1]=$t
  fi
}
# ratio PEER OURS: the peer's best time over ours.
ratio() { awk -v p="${best[$1]}" -v o="${best[$2]}" 'BEGIN { printf "%.2fx", p / o }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f MB", b / 1000000 }'; }
# peak_rss COMMAND...: the peak resident memory of COMMAND in MB.
peak_rss() {
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null
  awk '{ printf "%.1f MB", $1 / 1000 }' "$work/rss"
}

# A sample computer whose My Documents holds TREE; the wizard's choices: My
# Documents alone, no encryption, the archive C:\Bench\Bench.exe.
make_computer() {  # DIR TREE
  "$bin/make-sample-machine" "$1" >/dev/null
  cp -a "$2" "$1/drive_c/users/alice/Documents/"
  "$bin/ftp-bench-settings" "$1" drive 'C:\Bench'
}

# ---------------------------------------------------------------- backup

python3 bench/make_corpus.py ${ZQ_BENCH_SMALL:+--small} --out "$work/corpus" >/dev/null
pc=$work/pc
make_computer "$pc" "$work/corpus"
docs=$pc/drive_c/users/alice/Documents
archive=$pc/drive_c/Bench/Bench.exe
tree_bytes=$(du -sb "$docs" | cut -f1)
tree_files=$(find "$docs" -type f | wc -l)
echo "tree:    My Documents, $tree_files files, $(mib "$tree_bytes")"
echo

for _ in $(seq "$runs"); do
  timed backup : '"$bin/zarvoquilloprime" -auto --machine "$pc" >/dev/null'
  timed pigz : 'tar -cf - -C "$docs" . | pigz -1 -p "$cores" >"$work/peer.tar.gz"'
  timed gzip : 'tar -cf - -C "$docs" . | gzip -1 >"$work/peer-gzip.tar.gz"'
  timed zstd : 'tar -cf - -C "$docs" . | zstd -q -1 -T0 -f -o "$work/peer.tar.zst"'
done
echo "backup:  ours ${best[backup]} s, $(mib "$(stat -c %s "$archive")") (the restore program included)"
echo "         tar | pigz -1 -p $cores ${best[pigz]} s, $(mib "$(stat -c %s "$work/peer.tar.gz")"):" \
     "backup vs pigz $(ratio pigz backup)"
echo "         tar | gzip -1 ${best[gzip]} s, $(mib "$(stat -c %s "$work/peer-gzip.tar.gz")"):" \
     "backup vs gzip $(ratio gzip backup)"
echo "         tar | zstd -1 -T0 ${best[zstd]} s, $(mib "$(stat -c %s "$work/peer.tar.zst")"):" \
     "backup vs zstd $(ratio zstd backup)"
echo

# ---------------------------------------------------------------- restore

# Detect mode restores into the My Documents of a second computer, made
# afresh (untimed) before every run.
"$bin/make-sample-machine" "$work/dst-clean" >/dev/null
for _ in $(seq "$runs"); do
  timed target 'rm -rf "$work/out"' '"$archive" --target "$work/out" --machine "$pc" >/dev/null'
  timed detect 'rm -rf "$work/dst"; cp -a "$work/dst-clean" "$work/dst"' \
    '"$archive" --detect --machine "$work/dst" >/dev/null'
  timed untar 'rm -rf "$work/untar"; mkdir "$work/untar"' 'tar -xzf "$work/peer.tar.gz" -C "$work/untar"'
done
diff -r "$docs" "$work/out" >/dev/null || { echo "restore --target: the tree differs" >&2; exit 1; }
diff -r "$docs/corpus" "$work/dst/drive_c/users/alice/Documents/corpus" >/dev/null ||
  { echo "restore --detect: the tree differs" >&2; exit 1; }
echo "restore: --target ${best[target]} s, --detect ${best[detect]} s, tar -xzf ${best[untar]} s (trees equal)"
echo "         restore --target vs tar -xzf $(ratio untar target), --detect vs tar -xzf $(ratio untar detect)"
echo

# ---------------------------------------------------------------- search

# Its own line reads "search vs find: ours N s, find N s, ratio N.NNx" with
# the ratio as our time over find's; here it is turned round like the others.
"$benches/search_bench" 2>/dev/null | grep '^search vs find' | tr -d ',' |
  awk '{ printf "search:  ours %s s, find %s s (same patterns, same tree): search vs find %.2fx\n", $5, $8, $8 / $5 }'
echo

# ---------------------------------------------------------------- codec

"$benches/codec_bench" 2>/dev/null | grep -E '^(codec|cipher) vs' | sed 's/^/codec:   /'
echo

# ---------------------------------------------------------------- memory

if [ ! -f bench/make_many_files.py ]; then
  echo "memory:  skipped (bench/make_many_files.py is missing)"
  exit 0
fi
for count in $counts; do
  many=$work/many-$count
  python3 bench/make_many_files.py --count "$count" --out "$many/tree" >/dev/null
  make_computer "$many/pc" "$many/tree"
  rm -rf "$many/tree"
  backup_rss=$(peak_rss "$bin/zarvoquilloprime" -auto --machine "$many/pc")
  restore_rss=$(peak_rss "$many/pc/drive_c/Bench/Bench.exe" --target "$many/out" --machine "$many/pc")
  search_rss=$(peak_rss "$bin/search-memory" "$many/pc")
  printf 'memory:  %9d files: backup peak %s, restore peak %s, search result tree peak %s\n' \
    "$count" "$backup_rss" "$restore_rss" "$search_rss"
  rm -rf "$many"
done
