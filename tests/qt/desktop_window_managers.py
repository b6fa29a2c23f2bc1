#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program under real window managers that draw title bars: openbox, and
xfwm4 with a session bus of its own (dbus-run-session), each on its own
virtual display with trayer as the notification area.

Under each, as a user does it: the window is minimised as its title bar's
button does it (the window manager is asked to iconify it), then 显示 from
the tray menu must bring it back, un-minimised (WM_STATE Normal, mapped);
minimised again, a double click on the tray icon must bring it back too.
Through ten rounds of hiding (the 托盘 button) and showing (a double click
on the icon) the window must come back exactly where it was, and where the
window manager first put it. A countdown runs through all of it and fires.

The test runs in a private mount namespace in which the power helpers are
recorders; the window managers have the recording fake tools first on PATH,
the program has nothing but the fakes on PATH.

usage: desktop_window_managers.py PROGRAM
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.desktop import MENU_EXIT, MENU_SHOW, Desktop, Program  # noqa: E402
from support.velmora_test import (check, cover_power_helpers, fake_tools, finish,  # noqa: E402
                                  rerun_in_namespaces, scratch, wait_for)

ROUNDS = 10
WINDOW_MANAGERS = [
    ("openbox", ["openbox", "--sm-disable"]),
    ("xfwm4", ["dbus-run-session", "--", "xfwm4", "--replace", "--compositor=off", "--sm-client-disable"]),
]


def wm_state(desktop, window):
    out = desktop.run("xprop", "-id", str(window), "WM_STATE", check_result=False)
    for line in out.splitlines():
        if "window state:" in line:
            return line.split(":", 1)[1].strip()
    return None


def client_position(desktop, window):
    """Where the window's own area is on the screen (not its frame's)."""
    values = {}
    for line in desktop.run("xwininfo", "-id", str(window)).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


def parent(desktop, window):
    out = desktop.run("xwininfo", "-children", "-id", str(window), check_result=False)
    for line in out.splitlines():
        if line.strip().startswith("Parent window id:"):
            return None if "(the root window)" in line else int(line.split()[3], 16)
    return None


def outer_position(desktop, window):
    """Where the window manager's frame around the window is."""
    while (above := parent(desktop, window)) is not None:
        window = above
    return client_position(desktop, window)


def framed(desktop, window):
    """The window manager has put a frame around the window."""
    return parent(desktop, window) is not None


def minimise(desktop, window, what):
    # What the title bar's minimise button does: the window manager iconifies it.
    desktop.run("xdotool", "windowminimize", str(window))
    return check(wait_for(lambda: wm_state(desktop, window) == "Iconic", 5),
                 f"{what}: minimised, the window is Iconic")


def under(name, command, program_path, workdir):
    os.makedirs(workdir)
    home = os.path.join(workdir, "home")
    os.makedirs(os.path.join(home, "Desktop"))
    desktop = Desktop(workdir, with_tray=True)
    try:
        bin_dir = os.path.join(workdir, "wm-bin")
        fake_tools(bin_dir, os.path.join(workdir, "wm-tools.log"))
        env = dict(desktop.env, HOME=home, PATH=bin_dir + ":" + desktop.env["PATH"],
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=workdir)
        log = open(os.path.join(workdir, "wm.log"), "wb")
        manager = subprocess.Popen(command, env=env, stdout=log, stderr=log)
        desktop.processes.append(manager)
        if not check(wait_for(lambda: manager.poll() is not None or
                              desktop.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK",
                                          check_result=False).count("window id") > 0, 20) and manager.poll() is None,
                     f"{name} runs"):
            return
        program = Program(desktop, workdir, program_path, home)
        window = program.window
        check(wait_for(lambda: framed(desktop, window), 5), f"{name}: the window is framed")
        first = client_position(desktop, window)
        program.x, program.y = first  # where clicks go: the window manager may have moved it

        # A countdown runs through everything below; it fires on its own.
        before = program.lines()
        program.set_seconds(3)
        program.press_enter_in_seconds()

        if minimise(desktop, window, name):
            program.tray_menu(MENU_SHOW)
            check(wait_for(lambda: wm_state(desktop, window) == "Normal" and program.shown(), 5),
                  f"{name}: 显示 brings the minimised window back ({wm_state(desktop, window)})")
            check(client_position(desktop, window) == first, f"{name}: where it was")
        if minimise(desktop, window, name + " again"):
            desktop.click(*program.tray_icon(), repeat=2)
            check(wait_for(lambda: wm_state(desktop, window) == "Normal" and program.shown(), 5),
                  f"{name}: a double click on the tray icon brings it back ({wm_state(desktop, window)})")

        for as_gnome in (False, True):
            # GNOME's window manager leaves a withdrawn window where its frame
            # was; the second ten rounds do that to the hidden window.
            way = " with the withdrawn window left where its frame was" if as_gnome else ""
            positions = []
            for _ in range(ROUNDS):
                frame = outer_position(desktop, window)
                program.press("Button_SYSICO")
                wait_for(lambda: not program.shown() and not framed(desktop, window), 5)
                if as_gnome:
                    desktop.run("xdotool", "windowmove", str(window), str(frame[0]), str(frame[1]))
                desktop.click(*program.tray_icon(), repeat=2)
                shown = wait_for(lambda: program.shown() and wm_state(desktop, window) == "Normal" and
                                 framed(desktop, window), 5)
                positions.append(client_position(desktop, window) if shown else "not shown")
            check(positions == [first] * ROUNDS,
                  f"{name}: {ROUNDS} hide and show rounds{way} keep the window at {first} ({positions})")

        check(wait_for(lambda: len(program.lines()) > len(before), 10) and
              program.lines() == before + ["systemctl poweroff"], f"{name}: the countdown fired once")
        program.tray_menu(MENU_EXIT)
        program.wait_exit(f"{name}: exit from the tray menu")
        errors = program.process.stderr.read().decode(errors="replace").strip()
        check(errors == "", f"{name}: nothing on standard error ({errors!r})")
    finally:
        desktop.close()


def main():
    guarded = False
    # Only root can make a mount namespace of its own; elsewhere nothing is
    # bound and the fakes first on PATH are all there is.
    if os.geteuid() == 0 and shutil.which("unshare") is not None:
        rerun = rerun_in_namespaces(["--mount", "--propagation", "private"])
        if not rerun.inside and rerun.made:
            return rerun.status
        if not rerun.made:
            print("no private mount namespace could be made: the window managers have only the fakes first on PATH",
                  flush=True)
        guarded = rerun.inside
    program_path = os.path.abspath(sys.argv[1])
    with scratch("velmora-wm-") as workdir:
        if guarded:
            cover_power_helpers(workdir)
        for name, command in WINDOW_MANAGERS:
            under(name, command, program_path, os.path.join(workdir, name))
    return finish()


if __name__ == "__main__":
    sys.exit(main())
