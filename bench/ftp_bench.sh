#!/usr/bin/env bash
# The cost of streaming an archive to an FTP server while it is written.
#
# Prepares two identical sample computers whose My Documents folder holds the
# benchmark corpus (bench/make_corpus.py; ZQ_BENCH_SMALL=1 for the small one)
# and a loopback FTP server (python3-pyftpdlib), then times, side by side:
#   upload:      zarvoquilloprime -auto, archive streamed to the server
#   local+curl:  zarvoquilloprime -auto to a local folder, then curl -T of that
#                archive to the same server
#   curl:        curl -T of the same local archive alone
# and checks that an upload equals a local archive of the same computer byte
# for byte.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${ZQ_BENCH_RUNS:-3}
work=${ZQ_BENCH_DIR:-/tmp/zq-ftp-bench}
cmake --preset release >/dev/null
cmake --build --preset release --target zarvoquilloprime stub make-sample-machine ftp-bench-settings
bin=build/release/bin

rm -rf "$work"
mkdir -p "$work/ftp"
python3 bench/make_corpus.py ${ZQ_BENCH_SMALL:+--small} --out "$work/corpus" >/dev/null
for pc in up local; do
  "$bin/make-sample-machine" "$work/$pc" >/dev/null
  cp -a "$work/corpus" "$work/$pc/drive_c/users/alice/Documents/corpus"
done

/usr/bin/python3 testing/ftp_server.py --root "$work/ftp" >"$work/port" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(awk '{print $2}' "$work/port")

"$bin/ftp-bench-settings" "$work/up" ftp "$port"
"$bin/ftp-bench-settings" "$work/local" drive 'C:\Bench'
archive="$work/local/drive_c/Bench/Bench.exe"
url="ftp://alice:secret@127.0.0.1:$port/Curl.exe"

upload() { "$bin/zarvoquilloprime" -auto --machine "$work/up" >/dev/null; }
local_run() { "$bin/zarvoquilloprime" -auto --machine "$work/local" >/dev/null; }
curl_put() { curl -sS -T "$archive" "$url"; }
local_curl() { local_run && curl_put; }

# The upload equals a local archive of the same computer. The first run
# reads every file once, so both runs record the same access times.
upload
"$bin/ftp-bench-settings" "$work/up" drive 'C:\Check'
"$bin/zarvoquilloprime" -auto --machine "$work/up" >/dev/null
"$bin/ftp-bench-settings" "$work/up" ftp "$port"
upload
cmp "$work/ftp/Bench.exe" "$work/up/drive_c/Check/Bench.exe"
local_run
echo "archive: $(stat -c %s "$archive") bytes from $(du -sb "$work/corpus" | cut -f1) bytes of corpus"

seconds() {
  local start=$EPOCHREALTIME
  "$@"
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.2f", e - s }'
}
for i in $(seq "$runs"); do
  echo "run $i: upload $(seconds upload) s, local+curl $(seconds local_curl) s," \
       "curl $(seconds curl_put) s"
done
