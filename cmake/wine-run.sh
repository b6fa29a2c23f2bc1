#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine in the build directory's own prefix:
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
# The prefix and its HOME live in <build>/wine (the build directory is the
# nearest folder above the program holding CMakeCache.txt, or
# $VELMORA_WINE_DIR). The first caller prepares the prefix under a lock, so
# parallel tests share one prepared prefix and one wineserver.
set -euo pipefail

program=$1
shift

if [ -n "${VELMORA_WINE_DIR:-}" ]; then
  wine_dir=$VELMORA_WINE_DIR
else
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    echo "wine-run.sh: no build directory above $program" >&2
    exit 2
  fi
  wine_dir=$dir/wine
fi
mkdir -p "$wine_dir/home"

export WINEPREFIX=$wine_dir/prefix
# The prefix's desktop links into HOME, so HOME must be private before wineboot.
export HOME=$wine_dir/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d${VELMORA_WINEDLLOVERRIDES:+;$VELMORA_WINEDLLOVERRIDES}"
# Unit tests need no display; a test that does passes its own DISPLAY.
if [ -z "${VELMORA_KEEP_DISPLAY:-}" ]; then unset DISPLAY WAYLAND_DISPLAY; fi

# The prefix is made again whenever the way it is made changes.
here=$(cd "$(dirname "$0")" && pwd)
recipe=$(cat "$here/wine-prepare-prefix.sh" "$here/wine-settings.reg" | sha256sum | cut -d' ' -f1)
(
  flock 9
  if [ "$(cat "$WINEPREFIX/.velmora-ready" 2>/dev/null)" != "$recipe" ]; then
    "$here/wine-prepare-prefix.sh"
    echo "$recipe" >"$WINEPREFIX/.velmora-ready"
  fi
) 9>"$wine_dir/prepare.lock"

exec wine "$program" "$@"
