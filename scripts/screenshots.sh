#!/usr/bin/env bash
# Builds the debug preset and runs every window test under a private virtual
# display, saving a picture of each window and dialog they show to
# build/screenshots/<name>.png for people to look at.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$(nproc)"

out="$PWD/build/screenshots"
rm -rf "$out"
mkdir -p "$out"
# One test at a time, so that no window covers another.
ZQ_SCREENSHOTS_DIR="$out" scripts/with-xvfb.sh ctest --preset debug -L window -j 1
echo "Screenshots in $out:"
ls "$out"
