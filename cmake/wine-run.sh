#!/usr/bin/env bash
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

(
  flock 9
  if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
    "$(dirname "$0")/wine-prepare-prefix.sh"
    touch "$WINEPREFIX/.velmora-ready"
  fi
) 9>"$wine_dir/prepare.lock"

exec wine "$program" "$@"
