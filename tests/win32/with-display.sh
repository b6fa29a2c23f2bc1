#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command with a virtual X display of its own (Wine creates no
# windows without one): with-display.sh COMMAND [ARGUMENTS...]
# VELMORA_WINE_DIR names the Wine folder the command uses: one of its own,
# as Wine's desktop process keeps the display it was started with. Wine is
# ended there before the display goes away.
set -euo pipefail
: "${VELMORA_WINE_DIR:?with-display.sh needs VELMORA_WINE_DIR}"
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-display.XXXXXX")
. "$(dirname "$0")/../support/virtual-display.sh"
xvfb_pid=
finish() {
  set +e  # the display must go whatever else failed, or it outlives the test
  [ -d "$VELMORA_WINE_DIR/prefix" ] && WINEPREFIX=$VELMORA_WINE_DIR/prefix wineserver -k 2>/dev/null
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
start_virtual_display "$work/xvfb.log" -screen 0 1024x768x24 -nolisten tcp ||
  { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export VELMORA_KEEP_DISPLAY=1
status=0
"$@" || status=$?
exit "$status"
