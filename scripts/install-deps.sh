#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
          googletest libbenchmark-dev zlib1g-dev ccache
          # disc burning: run as a child process
          xorriso
          # the windows: FLTK and, for the restore program's static link, the
          # X client libraries as archives
          libfltk1.3-dev libx11-dev libxft-dev libfontconfig-dev libfreetype-dev
          libxrender-dev libxcursor-dev libxfixes-dev libxext-dev libxinerama-dev
          libxcb1-dev libxau-dev libxdmcp-dev libexpat1-dev libpng-dev libbrotli-dev
          libbz2-dev fonts-dejavu-core
          # window tests: a virtual display and a notification area
          xvfb xauth trayer x11-utils xdotool
          # FTP tests and the upload benchmark: a real FTP server on loopback
          python3-pyftpdlib
          # Scheduled backups are systemd user timers; the tests check them with
          # systemd-analyze. Snapshot tests make an XFS image.
          systemd xfsprogs
          # scripts/bench.sh: the peers it is measured against and peak memory
          pigz zstd time libssl-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
