#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end-to-end test of Velmora.exe under Wine, in a virtual display and a
# private prefix and HOME:
#   end-to-end.sh VELMORA.exe DRIVER.exe SHUTDOWN-RECORDER.exe BROWSER-RECORDER.exe SCREENSHOT.png [ABOUT.png]
# The system directory's shutdown.exe and the browser that http addresses
# open in (Wine's winebrowser.exe) are replaced by recorders, so no power
# action can happen and no real browser starts; the driver runs in the same
# prefix and checks what the recorders received. The program runs three
# times: ended from the tray menu, from the exit button, and by the end of
# the session after the tool's failures were told. A screenshot of
# the window at start-up is written to SCREENSHOT.png, and one of the 关于
# page (clicked with the real mouse) to ABOUT.png when it is named.
set -euo pipefail

program=$1 driver=$2 recorder=$3 browser_recorder=$4 screenshot=$5 about=${6:-}
here=$(cd "$(dirname "$0")" && pwd)
prepare=$here/../../cmake/wine-prepare-prefix.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-e2e.XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  [ -d "$work/prefix" ] && WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL $*"
  exit 1
}

# A virtual display of our own.
. "$here/../support/virtual-display.sh"
start_virtual_display "$work/xvfb.log" -screen 0 1024x768x24 -nolisten tcp || fail "Xvfb did not start"

export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
timeout 120 "$prepare" || fail "the Wine prefix could not be prepared"

# The recorders stand in for the system's shutdown tool and for the browser
# (Wine's own are built in: the overrides make Wine start the files that are
# there).
http_command=$(wine reg query 'HKCR\http\shell\open\command' /ve 2>/dev/null | tr -d '\r')
case $http_command in
  *'C:\windows\system32\winebrowser.exe'*) ;;
  *) fail "http addresses do not open in winebrowser.exe here: $http_command" ;;
esac
cp "$recorder" "$WINEPREFIX/drive_c/windows/system32/shutdown.exe"
cp "$browser_recorder" "$WINEPREFIX/drive_c/windows/system32/winebrowser.exe"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;shutdown.exe=n;winebrowser.exe=n"
shutdown_log=$work/shutdown.log browser_log=$work/browser.log
export VELMORA_SHUTDOWN_LOG="Z:${shutdown_log//\//\\}" VELMORA_BROWSER_LOG="Z:${browser_log//\//\\}"

echo "== the resources in the built file"
resources=$work/resources.rc
x86_64-w64-mingw32-windres -i "$program" -O rc -o "$resources" || fail "windres cannot read $program"
values=$(grep -E '^ *VALUE ' "$resources" | sed 's/^ *//')
expected_values='VALUE "FileVersion", "1.0.0.0"
VALUE "ProductVersion", "1.0.0.0"
VALUE "Translation", 0x804, 1200'
[ "$values" = "$expected_values" ] || fail "version strings: $values"
grep -q '^ FILEVERSION 1, 0, 0, 0$' "$resources" && grep -q '^ PRODUCTVERSION 1, 0, 0, 0$' "$resources" ||
  fail "fixed version fields"
for resource in '"MAINICON" 14' '"TFORM1" RCDATA' '"AMETHYSTKAMRI" "VCLSTYLE"'; do
  grep -q "^$resource" "$resources" || fail "resource $resource is missing"
done
echo "ok   version strings, MAINICON, TFORM1 and AMETHYSTKAMRI are in the file"

run_program() {
  wine "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
}

finish_program() {
  for _ in $(seq 300); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "Velmora.exe is still running"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "Velmora.exe ended with status $status"
}

echo "== first run: the whole tour, ended from the tray menu"
run_program
timeout 240 wine "$driver" tray-exit | tr -d '\r' || fail "the driver reported failures"
finish_program

echo "== second run: a screenshot at start-up, the hot face, the web page, the keyboard, ended with Enter on the exit button"
run_program
geometry=""
for _ in $(seq 300); do
  geometry=$(xwininfo -name "Velmora1.0.20140808" 2>/dev/null |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} /Map State: IsViewable/{v=1}
         END{if (v) print w "x" h "+" x "+" y}') || true
  [ -n "$geometry" ] && break
  sleep 0.1
done
[ -n "$geometry" ] || fail "the window did not appear for the screenshot"
sleep 1  # let it paint
import -window root -crop "$geometry" +repage "$screenshot" || fail "no screenshot"
echo "ok   screenshot $geometry in $screenshot"
if [ -n "$about" ]; then
  # The second tab, "关于", sits right of the first at the top of the client
  # area (Wine draws the 20-pixel title bar inside the window).
  left=$(echo "$geometry" | cut -d+ -f2) top=$(echo "$geometry" | cut -d+ -f3)
  xdotool mousemove $((left + 88)) $((top + 34)) click 1 && xdotool mousemove $((left + 300)) $((top + 300))
  sleep 1
  import -window root -crop "$geometry" +repage "$about" || fail "no screenshot of the about page"
  echo "ok   screenshot of the about page in $about"
fi
# 更新 pressed with the real mouse, dragged off and let go outside, three
# times: its face must not stay lit; hovered again it lights, and not after.
read -r bx by bw bh < <(timeout 60 wine "$driver" update-button | tr -d '\r' | grep -E '^-?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+$') ||
  fail "the driver did not find 更新"
face_at() { import -window root -crop "1x1+$((bx + 6))+$((by + bh / 2))" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n 1; }
style_colour() { sed -n "s/^$1 = \(#[0-9A-F]*\)$/\1/p" "$here/../../res/AmethystKamri.style"; }
plain=$(style_colour Button) hot=$(style_colour ButtonHot)
face_becomes() {
  for _ in $(seq 60); do [ "$(face_at)" = "$1" ] && return 0; sleep 0.05; done
  return 1
}
for attempt in 1 2 3; do
  xdotool mousemove $((bx + bw / 2)) $((by + 4)) && face_becomes "$hot" || fail "更新 does not light under the pointer"
  xdotool mousedown 1 mousemove $((bx + bw / 4)) $((by + 4)) mousemove $((bx - 40)) $((by + 4)) mouseup 1
  face_becomes "$plain" || fail "更新 stays lit ($(face_at)) after press, drag off and release (attempt $attempt)"
done
xdotool mousemove $((bx + bw / 2)) $((by + 4)) && face_becomes "$hot" || fail "更新 does not light when hovered again"
xdotool mousemove $((bx - 40)) $((by + 4)) && face_becomes "$plain" || fail "更新 stays lit after the pointer left"
echo "ok   更新 is lit only under the pointer, also after press, drag off and release"
timeout 120 wine "$driver" button-exit | tr -d '\r' || fail "the driver reported failures"
finish_program

echo "== third run: the tool's failures told, then the end of the session"
status_file=$work/tool-status
export VELMORA_RECORDER_STATUS_FILE="Z:${status_file//\//\\}"
run_program
timeout 180 wine "$driver" outcomes | tr -d '\r' || fail "the driver reported failures"
finish_program
unset VELMORA_RECORDER_STATUS_FILE

links=$(find "$HOME" -maxdepth 2 -name '*.lnk' | wc -l)
[ "$links" -eq 1 ] || fail "expected one shortcut after three starts, found $links"
echo "ok   three starts leave one Velmora.lnk"
echo "end-to-end test passed"
