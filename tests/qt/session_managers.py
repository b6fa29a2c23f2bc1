#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The power actions on each desktop's session manager and on the fallback
tools, without any real desktop or power action.

Each case starts a private session bus, a fake session manager of one
desktop (fake_session_manager.py) behaving as the case says, and recording
fake tools (systemctl, loginctl, shutdown) first and alone on PATH; then one
power action is carried out by power_route, the program's own route. The
case checks the exact call the manager got, that no tool ran unless there
was no manager, and what the user would be told.

usage: session_managers.py POWER_ROUTE
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from support.velmora_test import POWER_TOOLS, check, fake_tools, finish, read_lines, start_bus  # noqa: E402

MANAGER = os.path.join(HERE, "fake_session_manager.py")
ROUTE = None  # from the command line
SESSION = "c7"

POLKIT = "Call to PowerOff failed: Interactive authentication required."
NOT_RUNNING = "Shutdown interface is only available after the Running phase starts"

# (what, XDG_CURRENT_DESKTOP, {desktop: behaviour} of the managers on the bus,
#  shutdown.exe's arguments, timeout in ms or None for the program's own,
#  the calls the managers get, the tools run, the outcome)
CASES = [
    ("GNOME shuts down", "GNOME", {"gnome": "ok"}, "-s -t 0", None, ["gnome: Shutdown"], [], "done"),
    ("GNOME restarts", "ubuntu:GNOME", {"gnome": "ok"}, "-r -t 0", None, ["gnome: Reboot"], [], "done"),
    ("GNOME logs off", "GNOME", {"gnome": "ok"}, "-l", None, ["gnome: Logout 1"], [], "done"),
    ("GNOME refuses outside its running phase", "GNOME",
     {"gnome": "error:org.gnome.SessionManager.NotInRunning:" + NOT_RUNNING}, "-s -t 0", None,
     ["gnome: Shutdown"], [], "failed: " + NOT_RUNNING),
    ("GNOME locked down", "GNOME", {"gnome": "error:org.gnome.SessionManager.LockedDown:Logout has been locked down"},
     "-l", None, ["gnome: Logout 1"], [], "failed: Logout has been locked down"),
    ("MATE shuts down", "MATE", {"mate": "ok"}, "-s -t 0", None, ["mate: RequestShutdown"], [], "done"),
    ("MATE logs off", "MATE", {"mate": "ok"}, "-l", None, ["mate: Logout 1"], [], "done"),
    # Cinnamon's Shutdown and Reboot would show its dialog.
    ("Cinnamon shuts down", "X-Cinnamon", {"cinnamon": "ok"}, "-s -t 0", None, ["cinnamon: RequestShutdown"], [],
     "done"),
    ("Cinnamon restarts", "X-Cinnamon", {"cinnamon": "ok"}, "-r -t 0", None, ["cinnamon: RequestReboot"], [],
     "done"),
    ("KDE shuts down", "KDE", {"kde": "ok"}, "-s -t 0", None, ["kde: logout 0 2 2"], [], "done"),
    ("KDE restarts", "KDE", {"kde": "ok"}, "-r -t 0", None, ["kde: logout 0 1 2"], [], "done"),
    ("KDE logs off", "KDE", {"kde": "ok"}, "-l", None, ["kde: logout 0 0 2"], [], "done"),
    ("Xfce shuts down; no cancel comes", "XFCE", {"xfce": "ok"}, "-s -t 0", 1500, ["xfce: Shutdown true"], [],
     "done"),
    ("Xfce restarts", "XFCE", {"xfce": "ok"}, "-r -t 0", 1500, ["xfce: Restart true"], [], "done"),
    ("Xfce log-off cancelled by a program", "XFCE", {"xfce": "cancel"}, "-l", None,
     ["xfce: Logout false true"], [], "cancelled"),
    ("LXQt powers off", "LXQt", {"lxqt": "ok"}, "-s -t 0", None, ["lxqt: powerOff"], [], "done"),
    ("LXQt logs off", "LXQt", {"lxqt": "ok"}, "-l", None, ["lxqt: logout"], [], "done"),
    # The reply comes late, but within the time allowed (70 s of 90 s, scaled).
    ("GNOME answers late", "GNOME", {"gnome": "late:1.4"}, "-s -t 0", 1800, ["gnome: Shutdown"], [], "done"),
    ("GNOME never answers", "GNOME", {"gnome": "silent"}, "-s -t 0", 1000, ["gnome: Shutdown"], [],
     "no answer: 会话管理器在 1 秒内没有回答，它的对话框可能仍在等待。"),
    # Only where there is no session manager do the tools run.
    ("no manager on the bus", "GNOME", {}, "-s -t 0", None, [], ["systemctl poweroff"], "done"),
    ("no desktop named", "", {"gnome": "ok"}, "-r -t 0", None, [], ["systemctl reboot"], "done"),
    ("an unknown desktop", "Sway", {"gnome": "ok"}, "-l", None, [], [f"loginctl terminate-session -- {SESSION}"],
     "done"),
    ("the manager lacks the method", "GNOME", {"gnome": "lacking"}, "-s -t 0", None, ["gnome: Shutdown"],
     ["systemctl poweroff"], "done"),
    ("two desktops, the first without its manager", "XFCE:GNOME", {"gnome": "ok"}, "-s -t 0", None,
     ["gnome: Shutdown"], [], "done"),
    ("two desktops, both there: the first is asked", "KDE:GNOME", {"kde": "ok", "gnome": "ok"}, "-r -t 0", None,
     ["kde: logout 0 1 2"], [], "done"),
    ("abort goes to the tool", "GNOME", {"gnome": "ok"}, "-a", None, [], ["shutdown -c"], "done"),
    # A fallback tool that refuses: its reason is what the user is told.
    ("polkit refuses the fallback", "", {}, "-s -t 0", None, [], ["systemctl poweroff"], "failed: " + POLKIT),
]


class Bus:
    """A private session bus, ended with everything started on it."""

    def __init__(self, work):
        self.processes = []
        self.address = start_bus(self.processes, work)
        self.managers = {}

    def start_manager(self, desktop, behaviour):
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address)
        process = subprocess.Popen(["/usr/bin/python3", MANAGER, desktop, behaviour], env=env,
                                   stdout=subprocess.PIPE, text=True)
        self.processes.append(process)
        if process.stdout.readline().strip() != "ready":
            raise RuntimeError(f"the fake {desktop} session manager did not start")
        self.managers[desktop] = process

    def calls(self):
        """Every call the managers got, once they have been stopped."""
        lines = []
        for desktop, process in self.managers.items():
            process.terminate()
            out, _ = process.communicate(timeout=10)
            lines += [f"{desktop}: " + line[len("call "):] for line in out.splitlines() if line.startswith("call ")]
        return lines

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
            process.wait()


def run_case(base, number, case):
    what, desktops, managers, parameters, timeout, calls, tools, outcome = case
    work = os.path.join(base, f"case-{number}")
    os.makedirs(work, mode=0o700)
    log = os.path.join(work, "tools.log")
    answers = {"systemctl": f"echo '{POLKIT}' >&2; exit 1"} if outcome.startswith("failed: " + POLKIT) else {}
    fake_tools(os.path.join(work, "bin"), log, answers, tools=POWER_TOOLS)
    bus = Bus(work)
    try:
        for desktop, behaviour in managers.items():
            bus.start_manager(desktop, behaviour)
        env = {"PATH": os.path.join(work, "bin"), "HOME": work, "DBUS_SESSION_BUS_ADDRESS": bus.address,
               "XDG_CURRENT_DESKTOP": desktops, "XDG_SESSION_ID": SESSION, "QT_QPA_PLATFORM": "offscreen",
               "XDG_RUNTIME_DIR": work}
        command = [ROUTE, parameters] + ([str(timeout)] if timeout else [])
        started = time.monotonic()
        result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=60)
        took = time.monotonic() - started
        said = result.stdout.strip()
        got_calls = bus.calls()
        ran = read_lines(log)
        ok = check(said == outcome, f"{what}: the outcome is {said!r}")
        ok &= check(got_calls == calls, f"{what}: the session managers got exactly {got_calls}")
        ok &= check(ran == tools, f"{what}: the tools run were exactly {ran}")
        if not ok:
            print(f"       ({took:.1f} s) standard error: {result.stderr[-1500:]}", flush=True)
    finally:
        bus.close()


def main():
    global ROUTE
    ROUTE = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="velmora-managers-") as base:
        for number, case in enumerate(CASES):
            run_case(base, number, case)
    return finish(f"all {len(CASES)} cases passed")


if __name__ == "__main__":
    sys.exit(main())
