#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's layout at 96, 120, 144 and 192 dpi, with a screenshot of the
# window at each: high-dpi.sh TESTS.exe SCREENSHOT-PREFIX
# (writes SCREENSHOT-PREFIX-<dpi>.png).
# Runs inside with-display.sh, whose VELMORA_WINE_DIR names the prefix's
# folder. Wine takes its DPI from the prefix's LogPixels when a process
# starts; the wineserver is ended between the runs so none keeps the old one.
set -euo pipefail
tests=$1 screenshots=$2
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../cmake/wine-run.sh
: "${VELMORA_WINE_DIR:?high-dpi.sh runs inside with-display.sh}"
# The prefix is prepared (as every test's) by the first program run in it.
"$run" "$tests" --gtest_list_tests >/dev/null
export WINEPREFIX=$VELMORA_WINE_DIR/prefix HOME=$VELMORA_WINE_DIR/home WINEDEBUG=-all
status=0
for dpi in 96 120 144 192; do
  wineserver -w
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  wineserver -w
  echo "== $dpi dpi"
  shot=$screenshots-$dpi
  rm -f "$shot.bmp" "$shot.png"
  VELMORA_EXPECTED_DPI=$dpi VELMORA_SCREENSHOT="Z:$shot.bmp" "$run" "$tests" --gtest_filter='HighDpi.*' || status=1
  if [ -f "$shot.bmp" ]; then
    convert "$shot.bmp" "$shot.png" && rm -f "$shot.bmp" && echo "ok   screenshot in $shot.png"
  fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
done
exit "$status"
