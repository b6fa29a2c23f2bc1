#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Starts the program installed from the package and closes it again.

The package is unpacked into ROOT (dpkg -x). The program runs under a
virtual display of its own (Xvfb), with a private HOME and fake
systemctl, loginctl, shutdown, xdg-open and gio first on PATH, which only
record their arguments; no power action can run. The test waits for the
window to be mapped, asks it to close as a window manager would
(WM_DELETE_WINDOW) and expects the program to end cleanly having started no
power tool.

usage: smoke_run.py ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.velmora_test import (POWER_TOOLS, TITLE, check, failures, fake_tools, finish,  # noqa: E402
                                  read_lines, stop_all)
from support.virtual_display import start_xvfb  # noqa: E402

ROOT = os.path.abspath(sys.argv[1])
PROGRAM = os.path.join(ROOT, "usr/bin/velmora")


def find_window(connection, title):
    """The mapped top-level window with the program's title, or None."""
    def walk(window):
        try:
            attributes = window.get_attributes()
            name = window.get_full_text_property(connection.intern_atom("_NET_WM_NAME")) or window.get_wm_name()
            if name == title and attributes.map_state == X.IsViewable:
                return window
            for child in window.query_tree().children:
                found = walk(child)
                if found:
                    return found
        except Exception:  # a window that went away while we looked
            pass
        return None
    return walk(connection.screen().root)


def close_window(connection, window):
    delete = connection.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=connection.intern_atom("WM_PROTOCOLS"),
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    connection.flush()


def main():
    work = tempfile.mkdtemp(prefix="velmora-smoke-")
    processes = []
    try:
        home = os.path.join(work, "home")
        fake_bin = os.path.join(work, "fake-bin")
        runtime = os.path.join(work, "runtime")
        log = os.path.join(work, "tools.log")
        os.makedirs(os.path.join(home, "Desktop"))
        os.makedirs(runtime, mode=0o700)
        fake_tools(fake_bin, log)

        xvfb, screen = start_xvfb(["-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"])
        processes.append(xvfb)
        env = {"DISPLAY": screen, "HOME": home, "PATH": fake_bin + ":/usr/bin:/bin",
               "XDG_RUNTIME_DIR": runtime, "XDG_SESSION_ID": "smoke", "QT_QPA_PLATFORM": "xcb",
               "LANG": "C.UTF-8"}
        program = subprocess.Popen([PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        processes.append(program)

        connection = display.Display(screen)
        deadline = time.monotonic() + 30
        window = None
        while window is None and time.monotonic() < deadline and program.poll() is None:
            window = find_window(connection, TITLE)
            if window is None:
                time.sleep(0.1)
        if not check(window is not None, f"the installed program's window '{TITLE}' is mapped "
                                         f"(program status {program.poll()})"):
            return finish()

        entry = os.path.join(home, "Desktop", "Velmora.desktop")
        deadline = time.monotonic() + 10
        while not os.path.exists(entry) and time.monotonic() < deadline:
            time.sleep(0.1)
        if os.path.exists(entry):
            with open(entry, encoding="utf-8") as text:
                lines = text.read().splitlines()
            # The installed program finds its icon in the theme beside it.
            check("Icon=velmora" in lines and any(line.startswith("Exec=") and PROGRAM in line for line in lines),
                  "the desktop entry starts the installed program, with the theme's icon")
        else:
            check(False, "the program wrote its desktop entry into the desktop folder")

        close_window(connection, window)
        try:
            status = program.wait(15)
        except subprocess.TimeoutExpired:
            status = None
        check(status == 0, f"closing the window ends the program with status 0 (got {status})")

        check(not any(line.split(" ")[0] in POWER_TOOLS for line in read_lines(log)), "no power tool was started")
        if failures:
            print(program.stdout.read().decode(errors="replace") if program.poll() is not None else "")
        return finish()
    finally:
        stop_all(processes)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
