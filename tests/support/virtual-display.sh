# SPDX-License-Identifier: MIT
# A virtual X display that is surely this test's own, for scripts that
# source this file: start_virtual_display LOG [XVFB ARGUMENTS...] sets DISPLAY
# and xvfb_pid, or returns 1. Many tests start displays at the same time;
# letting Xvfb pick the lowest free number makes them contend for the same
# few, and a server can report a number and then end. So the number is drawn
# at random from a wide range, and the display counts as ours only when its
# lock file names our server and its socket is there.
start_virtual_display() {
  local log=$1 attempt number tries
  shift
  for attempt in $(seq 20); do
    number=$(((RANDOM * 32768 + RANDOM) % 59000 + 1000))
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    Xvfb ":$number" "$@" >/dev/null 2>"$log" &
    xvfb_pid=$!
    for tries in $(seq 1000); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      if [ -S "/tmp/.X11-unix/X$number" ] &&
        [ "$(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
        export DISPLAY=":$number"
        return 0
      fi
      sleep 0.02
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
    sleep 0.$((RANDOM % 3 + 1))
  done
  return 1
}
