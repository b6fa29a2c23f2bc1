#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the release artefacts twice, from copies of the sources in two
# different folders, the second with another umask and time zone, and
# compares them byte for byte: the Debian package,
# the stripped Linux program, Velmora.exe (the build's and the stripped
# one), the Windows archive and its SHA256SUMS. Only what the artefacts
# need is built (no tests).
#
# usage: reproducible.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
jobs=$(nproc)
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-repro-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The time stamps of both builds come from the last commit, as a release's do.
# (The checkout may belong to another user, as in a CI container.)
git() { command git -c safe.directory="$source_dir" "$@"; }
SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# The sources as they stand, committed or not, without the build folders.
copy_sources() {
  mkdir -p "$2"
  git -C "$1" ls-files -z --cached --others --exclude-standard |
    (cd "$1" && tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$2"
}

build() {
  local tree=$1
  echo "--- building in $tree"
  (
    cd "$tree"
    echo "configuring build/linux ..."
    cmake --preset linux -DVELMORA_TESTS=OFF >/dev/null
    cmake --build --preset linux -j "$jobs" --target velmora_data >/dev/null
    cpack --config build/linux/CPackConfig.cmake -B build/linux/release >/dev/null
    echo "configuring build/windows ..."
    cmake --preset windows -DVELMORA_TESTS=OFF >/dev/null
    cmake --build --preset windows -j "$jobs" --target velmora_release >/dev/null
    cpack --config build/windows/CPackConfig.cmake -B build/windows/release >/dev/null
  )
}

first="$work/first/velmora"
second="$work/second build, elsewhere/velmora-sources"
start=$SECONDS
copy_sources "$source_dir" "$first"
build "$first"
(
  umask 0002
  export TZ=Asia/Shanghai
  copy_sources "$source_dir" "$second"
  build "$second"
)
echo "--- both builds took $((SECONDS - start)) s"

artefacts=(
  build/linux/release/velmora_*_amd64.deb
  build/linux/platform/qt/data/velmora
  build/windows/platform/win32/Velmora.exe
  build/windows/platform/win32/release/Velmora.exe
  build/windows/release/velmora-*-windows-x64.zip
  build/windows/release/SHA256SUMS
)
status=0
for pattern in "${artefacts[@]}"; do
  a=$(cd "$first" && echo $pattern)
  if [ ! -f "$first/$a" ] || [ ! -f "$second/$a" ]; then
    echo "FAIL $a: missing"
    status=1
    continue
  fi
  sum_a=$(sha256sum < "$first/$a" | cut -d' ' -f1)
  sum_b=$(sha256sum < "$second/$a" | cut -d' ' -f1)
  if [ "$sum_a" = "$sum_b" ]; then
    echo "ok   $a  $sum_a"
  else
    echo "FAIL $a differs: $sum_a / $sum_b"
    cmp -l "$first/$a" "$second/$a" | head -5 || true
    status=1
  fi
done
exit $status
