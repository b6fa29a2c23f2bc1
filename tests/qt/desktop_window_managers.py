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

The window managers run in a private mount namespace in which the power
tools are recorders, with the recording fake tools first on PATH; the
program has nothing but the fakes on PATH.

usage: desktop_window_managers.py PROGRAM
"""
import os
import shutil
import subprocess
import sys
import tempfile

from desktop_e2e import BUTTON_SYSICO, MENU_EXIT, MENU_SHOW, Desktop, Program, check, failures, fake_tools, wait_for

# What the window managers could reach for that acts on the machine.
GUARDED_TOOLS = ["/usr/bin/systemctl", "/usr/bin/loginctl", "/usr/sbin/shutdown", "/usr/bin/pkexec",
                 "/usr/lib/x86_64-linux-gnu/xfce4/session/xfsm-shutdown-helper"]
ROUNDS = 10
WINDOW_MANAGERS = [
    ("openbox", ["openbox", "--sm-disable"]),
    ("xfwm4", ["dbus-run-session", "--", "xfwm4", "--replace", "--compositor=off", "--sm-client-disable"]),
]


def guarded(command, workdir):
    """The command in a mount namespace of its own where every power tool is
    a recorder (only root can make one; elsewhere nothing is bound and the
    fakes first on PATH are all there is)."""
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        return command
    recorder = os.path.join(workdir, "power-recorder")
    with open(recorder, "w") as script:
        script.write(f"#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >> '{workdir}/guarded.log'\n")
    os.chmod(recorder, 0o755)
    binds = [argument for tool in GUARDED_TOOLS if os.path.exists(tool)
             for argument in ("--bind", recorder, tool)]
    return ["unshare", "--mount", "--propagation", "private", sys.executable, os.path.abspath(__file__),
            "--run-bound", *binds, "--", *command]


def run_bound(arguments):
    """Inside the namespace: the binds, then the command in place of this process."""
    split = arguments.index("--")
    binds, command = arguments[:split], arguments[split + 1:]
    for i in range(0, len(binds), 3):
        subprocess.run(["mount", "--bind", binds[i + 1], binds[i + 2]], check=True)
    os.execvp(command[0], command)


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
        manager = subprocess.Popen(guarded(command, workdir), env=env, stdout=log, stderr=log)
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
                program.click(BUTTON_SYSICO)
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
    if len(sys.argv) > 1 and sys.argv[1] == "--run-bound":
        run_bound(sys.argv[2:])
        return 1
    program_path = os.path.abspath(sys.argv[1])
    workdir = tempfile.mkdtemp(prefix="velmora-wm-")
    try:
        for name, command in WINDOW_MANAGERS:
            under(name, command, program_path, os.path.join(workdir, name))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
