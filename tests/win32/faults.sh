#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows fault tests that need a prepared world, under Wine in a prefix
# of their own:
#   faults.sh TESTS.exe RECORDER.exe PLANTED.exe VELMORA.exe
# inside with-display.sh, whose VELMORA_WINE_DIR names the prefix's folder.
# Plants host symbolic links at Velmora.lnk, a recorder at the system
# directory's shutdown.exe and planted copies (logging apart) beside the test
# program and in the current directory, then runs the Faults tests with the
# system's tool working, failing, not a program, and missing. Then starts
# Velmora.exe twelve times at once, and once with no display. No real power action can run: the only
# shutdown.exe anywhere in the prefix is a recorder.
set -euo pipefail

tests=$1 recorder=$2 planted=$3 program=$4
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../cmake/wine-run.sh
: "${VELMORA_WINE_DIR:?faults.sh runs inside with-display.sh}"
export VELMORA_WINEDLLOVERRIDES="shutdown.exe=n"

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-faults.XXXXXX")
pids=()
# with-display.sh ends Wine in the prefix when this is done.
cleanup() {
  set +e
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL $*"
  exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The prefix is made (once) by its first program: the recorder, which ends at
# once without its log variable.
"$run" "$recorder" >/dev/null 2>&1 || true
system32=$VELMORA_WINE_DIR/prefix/drive_c/windows/system32
[ -d "$system32" ] || fail "no Wine prefix in $VELMORA_WINE_DIR"

links=$work/links
mkdir -p "$links/to-file" "$links/dangling" "$links/to-folder" "$links/folder" "$links/hard"
printf 'precious\n' >"$links/victim"
ln -s "$links/victim" "$links/to-file/Velmora.lnk"
ln "$links/victim" "$links/hard/Velmora.lnk"
ln -s "$links/absent" "$links/dangling/Velmora.lnk"
ln -s "$links/folder" "$links/to-folder/Velmora.lnk"

mkdir -p "$work/program" "$work/current"
cp "$tests" "$work/program/tests.exe"
cp "$planted" "$work/program/shutdown.exe"
cp "$planted" "$work/current/shutdown.exe"
export VELMORA_LINK_FIXTURES VELMORA_SHUTDOWN_LOG VELMORA_PLANTED_LOG VELMORA_SHUTDOWN_TOOL
VELMORA_LINK_FIXTURES=$(windows_path "$links")
VELMORA_SHUTDOWN_LOG=$(windows_path "$work/system.log")
VELMORA_PLANTED_LOG=$(windows_path "$work/planted.log")

for VELMORA_SHUTDOWN_TOOL in recorder "failing recorder" "not a program" missing; do
  echo "== the system's shutdown.exe: $VELMORA_SHUTDOWN_TOOL"
  rm -f "$work/system.log" "$system32/shutdown.exe"
  unset VELMORA_RECORDER_STATUS
  case $VELMORA_SHUTDOWN_TOOL in
    recorder) cp "$recorder" "$system32/shutdown.exe" ;;
    "failing recorder") cp "$recorder" "$system32/shutdown.exe" && export VELMORA_RECORDER_STATUS=1 ;;
    "not a program") printf 'not a program\r\n' >"$system32/shutdown.exe" ;;
    missing) ;;
  esac
  filter='Faults.OnlyTheSystemDirectorysShutdownToolIsStarted'
  [ "$VELMORA_SHUTDOWN_TOOL" = recorder ] && filter='Faults.*'
  (cd "$work/current" && timeout 120 "$run" "$work/program/tests.exe" --gtest_filter="$filter") | tr -d '\r' ||
    fail "the Faults tests failed with the system's tool: $VELMORA_SHUTDOWN_TOOL"
done
cp "$recorder" "$system32/shutdown.exe"

# Seen from the host: the links' targets are as they were.
[ "$(cat "$links/victim")" = precious ] || fail "the target of the link to a file was written"
[ ! -e "$links/absent" ] || fail "a file was made where the dangling link points"
[ -z "$(ls -A "$links/folder")" ] || fail "something was written into the linked folder"
[ "$(stat -c %h "$links/victim")" = 1 ] || fail "the hard link at Velmora.lnk still shares the victim"
for kind in to-file dangling hard; do
  [ -f "$links/$kind/Velmora.lnk" ] && [ ! -L "$links/$kind/Velmora.lnk" ] || fail "$kind: Velmora.lnk is not a file of its own"
  [ -z "$(find "$links/$kind" -name '*.tmp')" ] || fail "$kind: a temporary file was left"
done
echo "ok   no planted link's target was touched"

echo "== Velmora.exe started twelve times at once"
home=$VELMORA_WINE_DIR/home
rm -f "$home"/*.lnk "$home"/Desktop/*.lnk
for _ in $(seq 12); do
  "$run" "$program" >/dev/null 2>&1 &
  pids+=($!)
done
# Each writes its shortcut at start-up, shows its window and waits. Only a
# shown window counts: the window exists, titled, before the shortcut is
# written, and a start ended in the middle of its write leaves half a file.
for _ in $(seq 600); do
  [ "$(xdotool search --onlyvisible --name '^Velmora1\.0\.20140808$' 2>/dev/null | wc -l)" -ge 12 ] && break
  sleep 0.1
done
windows=$(xdotool search --onlyvisible --name '^Velmora1\.0\.20140808$' 2>/dev/null | wc -l)
alive=0
for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
pids=()
[ "$alive" -eq 12 ] || fail "only $alive of 12 programs were still running"
[ "$windows" -ge 12 ] || fail "only $windows of 12 main windows appeared"
shortcuts=$(find "$home" -maxdepth 2 -name '*.lnk' | wc -l)
[ "$shortcuts" -eq 1 ] || fail "expected one shortcut after twelve starts, found $shortcuts"
file -b "$(find "$home" -maxdepth 2 -name '*.lnk')" | grep -q 'MS Windows shortcut' || fail "the shortcut is not one"
echo "ok   twelve programs showed their windows side by side and left one Velmora.lnk"
echo "== Velmora.exe with no X display"
# Wine's desktop process keeps the display it was started with: end it first.
WINEPREFIX=$VELMORA_WINE_DIR/prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$VELMORA_WINE_DIR/prefix wineserver -w 2>/dev/null || true
rm -f "$home"/*.lnk "$home"/Desktop/*.lnk
status=0
env -u DISPLAY timeout 120 "$run" "$program" >/dev/null 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "with no display the program ended with status $status, not 1"
[ -z "$(find "$home" -maxdepth 2 -name '*.lnk')" ] || fail "with no display a shortcut was written"
WINEPREFIX=$VELMORA_WINE_DIR/prefix wineserver -k 2>/dev/null || true
echo "ok   with no display: status 1, nothing written"
echo "fault tests passed"
