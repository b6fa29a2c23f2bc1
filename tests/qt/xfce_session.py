#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The countdown's log-off in a real Xfce session, with no real power action.

xfce4-session runs in a virtual X display with a private session bus and a
fake logind (fake_logind.py) on a private system bus, inside a private
mount namespace where systemctl, loginctl, pkexec, shutdown and Xfce's
xfsm-shutdown-helper are bind-mounted recorders (xfce4-session falls back
to them on its own) and the real system bus is out of reach. Beside
Velmora runs a second program of the session (the system test's
UnsavedWork):
- holding unsaved work, it cancels the log-off: the session goes on and
  Velmora says the log-off was cancelled;
- with nothing to save, the session ends, and Velmora with it.
It also times the end of a session with Velmora in it against one without,
and prints both.

Needs root and unprivileged-free `unshare -m`; where that is not allowed it
says so and is skipped (status 77).

usage: xfce_session.py VELMORA UNSAVED_WORK
"""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

import dbus

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from support.desktop import Desktop, Program  # noqa: E402
from support.velmora_test import (SKIP, check, cover_power_helpers, finish, rerun_in_namespaces,  # noqa: E402
                                  start_bus, wait_for)

# How long after the session's end Velmora may still be there: a plain Qt
# window of the session is gone within a tenth of a second; this leaves room
# for a loaded machine and stays well below the 5 s that Qt waits, on its
# way out, for a clipboard manager that is ending with the session.
ENDS_WITHIN = 2.0

SESSION_XML = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-session" version="1.0">
  <property name="general" type="empty">
    <property name="FailsafeSessionName" type="string" value="Failsafe"/>
    <property name="SaveOnExit" type="bool" value="false"/>
    <property name="PromptOnLogout" type="bool" value="false"/>
  </property>
  <property name="startup" type="empty">
    <property name="ssh-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
    <property name="gpg-agent" type="empty"><property name="enabled" type="bool" value="false"/></property>
  </property>
  <property name="compat" type="empty">
    <property name="LaunchGNOME" type="bool" value="false"/>
    <property name="LaunchKDE" type="bool" value="false"/>
  </property>
  <property name="sessions" type="empty">
    <property name="Failsafe" type="empty">
      <property name="IsFailsafe" type="bool" value="true"/>
      <property name="Count" type="int" value="1"/>
      <property name="Client0_Command" type="array"><value type="string" value="sleep"/><value type="string" value="600"/></property>
      <property name="Client0_Priority" type="int" value="15"/>
      <property name="Client0_PerScreen" type="bool" value="false"/>
    </property>
  </property>
</channel>
"""


def enter_namespace():
    """Runs this script again in a private mount namespace: its status, or
    why that cannot be had (the caller then skips); None inside it."""
    if os.geteuid() != 0:
        return "not root: the power tools can be replaced only in a private mount namespace, as root"
    rerun = rerun_in_namespaces(["-m", "--propagation", "private"])
    if rerun.inside:
        return None
    return rerun.status if rerun.made else "unshare -m is not allowed here"


def main():
    outcome = enter_namespace()
    if isinstance(outcome, str):
        print(f"skipped: {outcome}", flush=True)
        return SKIP
    if outcome is not None:
        return outcome

    velmora, unsaved_work = (os.path.abspath(p) for p in sys.argv[1:3])
    base = tempfile.mkdtemp(prefix="velmora-xfce-")
    desktop = None
    try:
        try:
            # xfce4-session falls back to the power tools on its own, and
            # the real system bus is out of reach.
            power_log = cover_power_helpers(base)
            if os.path.isdir("/run/dbus"):
                subprocess.run(["mount", "-t", "tmpfs", "none", "/run/dbus"], check=True)
        except (RuntimeError, subprocess.CalledProcessError) as error:
            print(f"FAIL a power tool could not be replaced by its recorder: nothing was run ({error})", flush=True)
            return 1
        desktop = Desktop(base, with_tray=False)
        system_bus = start_bus(desktop.processes, base, "system")
        logind = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "fake_logind.py"), power_log],
                                  env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=system_bus), stdout=subprocess.PIPE,
                                  text=True)
        desktop.processes.append(logind)
        if logind.stdout.readline().strip() != "ready":
            raise RuntimeError("the fake logind did not start")

        session_run(desktop, base, "countdown", "countdown", system_bus, velmora, unsaved_work)
        with_velmora = session_run(desktop, base, "with-velmora", "idle Velmora", system_bus, velmora, unsaved_work)
        plain = session_run(desktop, base, "without", "plain", system_bus, velmora, unsaved_work)
        if with_velmora is not None and plain is not None:
            print(f"       the session's end took {with_velmora:.2f} s with Velmora in it, "
                  f"{plain:.2f} s without", flush=True)
        check(not os.path.exists(power_log), "no power tool and no logind power call was reached: " +
              (open(power_log).read().strip() if os.path.exists(power_log) else "none"))
    finally:
        if desktop is not None:
            desktop.close()
        shutil.rmtree(base, ignore_errors=True)
    return finish("the Xfce session test passed")


def velmora_env(client_env):
    return {k: client_env[k] for k in ("SESSION_MANAGER", "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS",
                                       "DBUS_SYSTEM_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS")}


def session_run(desktop, base, name, mode, system_bus, velmora, unsaved_work):
    """One Xfce session. "countdown": Velmora's log-off cancelled by unsaved
    work, then one that ends the session. "idle Velmora" and "plain": the
    session's end asked directly, with an idle Velmora and the other program
    or with the other program alone, for the comparison. Returns how long the
    end took."""
    work = os.path.join(base, name)
    home = os.path.join(work, "home")
    runtime = os.path.join(work, "runtime")
    xdg = os.path.join(work, "xdg")
    channel = os.path.join(xdg, "xfce4", "xfconf", "xfce-perchannel-xml")
    for folder in (home, channel):
        os.makedirs(folder)
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(channel, "xfce4-session.xml"), "w") as file:
        file.write(SESSION_XML)
    env = {"DISPLAY": desktop.display, "XAUTHORITY": desktop.authority, "HOME": home, "PATH": "/usr/bin:/bin",
           "XDG_RUNTIME_DIR": runtime, "XDG_CONFIG_HOME": os.path.join(work, "config"), "XDG_CONFIG_DIRS": xdg,
           "XDG_CURRENT_DESKTOP": "XFCE", "DBUS_SYSTEM_BUS_ADDRESS": system_bus, "LANG": "C.UTF-8"}
    # The bus starts xfconfd, which must read this session's settings.
    env["DBUS_SESSION_BUS_ADDRESS"] = session_bus = start_bus(desktop.processes, work, services=True, env=env)
    with open(os.path.join(work, "xfce4-session.log"), "w") as log:
        session = subprocess.Popen(["xfce4-session"], env=env, stdout=log, stderr=log)
    desktop.processes.append(session)
    bus = dbus.bus.BusConnection(session_bus)
    if not wait_for(lambda: session.poll() is not None or bus.name_has_owner("org.xfce.SessionManager"), 30) or \
            session.poll() is not None:
        raise RuntimeError("xfce4-session did not start: " + open(os.path.join(work, "xfce4-session.log")).read())
    manager = dbus.Interface(bus.get_object("org.xfce.SessionManager", "/org/xfce/SessionManager"),
                             "org.xfce.Session.Manager")
    # Its start-up is over (the state "idle") before anything asks it to end.
    check(wait_for(lambda: int(manager.GetState()) == 1, 30), f"{name}: xfce4-session is up and idle")
    session_manager = wait_for(lambda: session_manager_address(session.pid), 30)
    if not session_manager:
        raise RuntimeError("no SESSION_MANAGER in the session's programs")
    client_env = dict(env, SESSION_MANAGER=session_manager, QT_QPA_PLATFORM="xcb")

    def start_work(mode):
        before = len(manager.ListClients())
        process = subprocess.Popen([unsaved_work] + (["--cancel"] if mode == "cancel" else []), env=client_env,
                                   stdout=subprocess.PIPE)
        desktop.processes.append(process)
        wait_for(lambda: len(manager.ListClients()) > before, 20)
        return process

    if mode != "countdown":
        plain = start_work("clean")
        idle = None
        if mode == "idle Velmora":
            clients = len(manager.ListClients())
            idle = Program(desktop, work, velmora, home, session=None, extra_env=velmora_env(client_env))
            wait_for(lambda: len(manager.ListClients()) > clients, 20)
        asked = time.monotonic()
        manager.Logout(False, True)
        ended = wait_for(lambda: session.poll() is not None, 60)
        took = time.monotonic() - asked
        check(ended, f"{name}: the session ends")
        after = ends_after(plain, asked + took, 20)
        check(after is not None, f"{name}: the other program ends with it ({seconds(after)} after the session)")
        if idle is not None:
            after = ends_after(idle.process, asked + took, ENDS_WITHIN)
            check(after is not None, f"{name}: Velmora ends with it within {ENDS_WITHIN} s (status "
                                     f"{idle.process.poll()}, {seconds(after)} after the session)")
        return took if ended else None

    editor = start_work("cancel")
    clients = len(manager.ListClients())
    program = Program(desktop, work, velmora, home, session=None, extra_env=velmora_env(client_env))
    check(wait_for(lambda: len(manager.ListClients()) > clients, 20), f"{name}: Velmora joins the session")
    before = program.lines()
    program.choose_action(1)
    program.set_seconds(1)
    program.press_enter_in_seconds()
    boxes = wait_for(lambda: [w for w in desktop.search("--name", "^Velmora$") if desktop.viewable(w)], 30)
    said = []
    wait_for(lambda: said.extend(editor_lines(editor)) or "asked to save: cancelled" in said, 10)
    check("asked to save: cancelled" in said,
          f"{name}: the program with unsaved work was asked and cancelled ({said})")
    if not check(bool(boxes), f"{name}: Velmora says the log-off was cancelled, in a box"):
        show_logs(work, program)
    check(session.poll() is None, f"{name}: the session goes on")
    check(program.lines() == before, f"{name}: no fallback tool ran after the cancel ({program.lines()[len(before):]})")
    if boxes:
        desktop.run("xdotool", "windowactivate", "--sync", str(boxes[0]), check_result=False)
        desktop.keys("Return")
        wait_for(lambda: not [w for w in desktop.search("--name", "^Velmora$") if desktop.viewable(w)], 10)

    # The same log-off with nothing unsaved: the session ends, Velmora too.
    editor.terminate()
    editor.wait()
    start_work("clean")
    program.press("Button1")  # 结束 -> 开始
    program.set_seconds(1)
    program.press_enter_in_seconds()
    ended = wait_for(lambda: session.poll() is not None, 60)
    session_end = time.monotonic()
    check(ended, f"{name}: with nothing unsaved the log-off ends the session")
    # Its seconds field was selected and typed in: unlike the programs of
    # the other runs, Velmora holds the X selection as it ends.
    after = ends_after(program.process, session_end, ENDS_WITHIN)
    check(after is not None, f"{name}: Velmora ends with the session within {ENDS_WITHIN} s "
                             f"(status {program.process.poll()}, {seconds(after)} after it)")
    return None


def ends_after(process, since, allowance):
    """How long after since the process had ended, or None if it was still
    there allowance seconds after since."""
    if not wait_for(lambda: process.poll() is not None, max(0.0, since + allowance - time.monotonic()), 0.01):
        return None
    return max(0.0, time.monotonic() - since)


def seconds(after):
    return "not" if after is None else f"{after:.2f} s"


def show_logs(work, program):
    """What the session and Velmora said, for a failure."""
    print("       xfce4-session said:", open(os.path.join(work, "xfce4-session.log")).read()[-2000:], flush=True)
    os.set_blocking(program.process.stderr.fileno(), False)
    said = program.process.stderr.read() or b""
    print("       Velmora said:", said.decode(errors="replace")[-2000:], flush=True)


def editor_lines(process):
    """What the program of the session said since last asked."""
    said = b""
    while select.select([process.stdout], [], [], 0.2)[0]:
        chunk = os.read(process.stdout.fileno(), 4096)
        if not chunk:
            break
        said += chunk
    return said.decode(errors="replace").splitlines()


def session_manager_address(pid):
    """SESSION_MANAGER as xfce4-session hands it to the programs it starts."""
    try:
        children = open(f"/proc/{pid}/task/{pid}/children").read().split()
    except OSError:
        return None
    for child in children:
        try:
            environ = open(f"/proc/{child}/environ", "rb").read().split(b"\0")
        except OSError:
            continue
        for entry in environ:
            if entry.startswith(b"SESSION_MANAGER="):
                return entry.split(b"=", 1)[1].decode()
    return None


if __name__ == "__main__":
    sys.exit(main())
