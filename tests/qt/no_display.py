#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program started where no display can be opened: with DISPLAY unset,
with DISPLAY naming a server that is not there, and in a Wayland session
whose compositor is not there. It must say so in one
line on standard error, end with status 1, and write nothing (no desktop
entry, no icon copy) and start nothing. With QT_QPA_PLATFORM naming a
plug-in that does not exist or cannot start here, the line names that
plug-in instead of the display, which is fine.

usage: no_display.py PROGRAM
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.velmora_test import check, fake_tools, finish, scratch  # noqa: E402


def absent_display():
    """A display number no X server of this machine listens on, by its
    socket file or by its abstract socket."""
    try:
        with open("/proc/net/unix") as sockets:
            listening = sockets.read()
    except OSError:
        listening = ""
    number = 10000 + os.getpid() % 20000
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock") or \
            f"/tmp/.X11-unix/X{number}\n" in listening:
        number += 1
    return f":{number}"


def files_under(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, dirs, names in os.walk(folder) for name in names + dirs)


def main():
    program = os.path.abspath(sys.argv[1])
    with scratch("velmora-nodisplay-") as workdir:
        bin_dir = os.path.join(workdir, "fake-bin")
        tools_log = os.path.join(workdir, "tools.log")
        fake_tools(bin_dir, tools_log)
        no_display = "no display could be opened"
        cases = [("DISPLAY unset", {}, no_display),
                 ("DISPLAY names no server", {"DISPLAY": absent_display()}, no_display),
                 ("no Wayland compositor", {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wl-nobody"}, no_display)]
        # The display is fine; the plug-in asked for is not.
        working_display = {"DISPLAY": os.environ.get("DISPLAY", ":0")}
        cases.append(("an unknown platform plug-in", {"QT_QPA_PLATFORM": "nosuchplatform", **working_display},
                      'there is no Qt platform plug-in "nosuchplatform"'))
        # Plug-ins that need hardware this machine may have are tried only
        # where it is missing, so that nothing is drawn on a real screen.
        if not os.path.exists("/dev/fb0"):
            cases.append(("a platform plug-in with no screen", {"QT_QPA_PLATFORM": "linuxfb", **working_display},
                          'the Qt platform plug-in "linuxfb" has no screen'))
        if not os.path.exists("/dev/dri"):
            cases.append(("a platform plug-in that cannot start", {"QT_QPA_PLATFORM": "eglfs", **working_display},
                          'the Qt platform plug-in "eglfs" could not be started'))
        for number, (name, display, said) in enumerate(cases):
            home = os.path.join(workdir, f"home-{number}")
            os.makedirs(os.path.join(home, "Desktop"))
            runtime = os.path.join(workdir, f"runtime-{number}")
            os.makedirs(runtime, mode=0o700)
            env = {"PATH": bin_dir, "HOME": home, "XDG_RUNTIME_DIR": runtime, "XDG_SESSION_ID": "c42", **display}
            result = subprocess.run([program], env=env, capture_output=True, text=True, timeout=30)
            lines = result.stderr.splitlines()
            check(result.returncode == 1, f"{name}: status 1 (was {result.returncode})")
            ours = [line for line in lines if line.startswith("velmora:")]
            check(len(ours) == 1 and said in ours[0], f"{name}: one line of ours saying '{said}' ({lines})")
            # Qt's own lines come first only where a plug-in explains itself.
            check(said != no_display or len(lines) == 1, f"{name}: nothing else on standard error ({lines})")
            check(files_under(home) == ["Desktop"], f"{name}: nothing written ({files_under(home)})")
        check(not os.path.exists(tools_log), "no tool was started")
    return finish()


if __name__ == "__main__":
    sys.exit(main())
