#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Creates a Wine prefix for the tests: wine-prepare-prefix.sh
# with WINEPREFIX and HOME already set to private folders (the prefix's
# desktop links into HOME). Loads wine-settings.reg (kept as UTF-8 here;
# regedit reads non-ASCII names reliably only from a UTF-16 file).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?}" "${HOME:?}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}

rm -rf "$WINEPREFIX"
mkdir -p "$HOME"
wineboot -i >/dev/null 2>&1
settings=$WINEPREFIX/drive_c/velmora-settings.reg
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$here/wine-settings.reg"; } >"$settings"
wine regedit /S 'C:\velmora-settings.reg' >/dev/null 2>&1
rm -f "$settings"
wineserver -w
