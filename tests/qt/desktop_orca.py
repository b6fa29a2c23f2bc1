#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a blind user hears of the Linux program, from the real Orca.

Runs Orca (with speech-dispatcher's dummy output) on a display and buses of
its own: Xvfb, a private session bus and the accessibility bus on it, a
private HOME with Orca's and speech-dispatcher's settings in it. The test runs
in private mount and process namespaces: Orca refuses to start beside another
Orca of the same user, so it must see only this test's processes, and every
power helper of the machine (systemctl, loginctl, shutdown, pkexec, ...) is
covered by a recorder there. The program itself finds only recording fakes
on its PATH.

Presses the keys a user would press, with real input from xdotool: Tab
through every stop, the arrows in a field and on the closed action list, the
open list, Space on 开始, Orca's "where am I" (KP_Enter), a 5-second
countdown to its end, a stop, Ctrl+Tab to 关于, and a countdown hidden to the
tray (trayer is the notification area) to its end, whose refused restart is
told in a box. After each
step it checks what Orca spoke: the "SPEECH OUTPUT" lines of its debug
output, read as Orca writes them (the debug file is a terminal, which Python
writes line by line). The end must be spoken before the fake tool runs.

usage: desktop_orca.py PROGRAM
"""
import datetime
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.desktop import CONTROLS, AccessibleSession, start_tray  # noqa: E402
from support.velmora_test import (SKIP, START, TITLE, check, cover_power_helpers, finish,  # noqa: E402
                                  rerun_in_namespaces)

REFUSAL = "Call to Reboot failed: Interactive authentication required."


def isolate():
    """Runs this script again in new mount and process namespaces, with the
    power helpers covered; returns its status. None: it ran already inside."""
    namespaces = ["--mount", "--pid", "--fork", "--mount-proc"]
    if os.geteuid() != 0:
        namespaces = ["--user", "--map-root-user"] + namespaces
    rerun = rerun_in_namespaces(namespaces)
    if rerun.inside:
        return None
    if not rerun.made:
        print("no private namespaces could be made here (unshare refused): skipped, as Orca must not run "
              "beside the machine's own processes", flush=True)
        return SKIP
    return rerun.status


class Orca:
    """Orca on the session's display and buses, its debug output read line by
    line through a terminal."""

    def __init__(self, session):
        home = session.env["HOME"]
        prefs = os.path.join(home, ".local", "share", "orca")
        speechd = os.path.join(home, ".config", "speech-dispatcher")
        os.makedirs(prefs)
        os.makedirs(speechd)
        with open(os.path.join(speechd, "speechd.conf"), "w") as conf:
            conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n')
        master, terminal = pty.openpty()
        env = dict(session.env, PATH="/usr/bin:/bin", LC_ALL="C.UTF-8", XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_CACHE_HOME=os.path.join(home, ".cache"))
        self.process = subprocess.Popen(["orca", "--user-prefs", prefs, "--debug-file", os.ttyname(terminal)], env=env,
                                        stdin=subprocess.DEVNULL, stdout=terminal, stderr=terminal)
        session.processes.append(self.process)
        os.close(terminal)
        self.lines = []
        self.speech = []  # (wall-clock time of the line, what was spoken)
        self.lock = threading.Lock()
        threading.Thread(target=self._read, args=(master,), daemon=True).start()

    def _read(self, master):
        pending = b""
        while True:
            try:
                data = os.read(master, 65536)
            except OSError:
                return
            if not data:
                return
            pending += data
            *complete, pending = pending.split(b"\n")
            with self.lock:
                for raw in complete:
                    line = raw.decode(errors="replace").rstrip("\r")
                    self.lines.append(line)
                    said = re.match(r"(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(\{[^{}]*\})?\s*$", line)
                    if said:
                        self.speech.append((said.group(1), said.group(2)))

    def said_since(self, mark):
        with self.lock:
            return [text for _, text in self.speech[mark:]]

    def mark(self):
        with self.lock:
            return len(self.speech)

    def wait_for(self, mark, *pieces, timeout=10):
        """Waits until one line spoken since mark holds each piece, in order;
        returns every line spoken since, as one text."""
        deadline = time.monotonic() + timeout
        while True:
            spoken = " | ".join(self.said_since(mark))
            position, found = 0, True
            for piece in pieces:
                position = spoken.find(piece, position)
                if position < 0:
                    found = False
                    break
                position += len(piece)
            if found or time.monotonic() > deadline:
                return found, spoken
            time.sleep(0.05)

    def time_of(self, piece):
        with self.lock:
            return next((at for at, text in self.speech if piece in text), None)


def window_origin(session):
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + TITLE + "$"],
                           env=session.env, capture_output=True, text=True, timeout=20).stdout.split()
    if not found:
        return None
    geometry = subprocess.run(["xdotool", "getwindowgeometry", found[0]], env=session.env, capture_output=True,
                              text=True, timeout=10).stdout
    position = re.search(r"Position: (\d+),(\d+)", geometry)
    return (int(position.group(1)), int(position.group(2))) if position else None


def tray_started(session, workdir):
    """trayer as the notification area, so that hiding hides the window."""
    try:
        start_tray(session.env, session.processes, os.path.join(workdir, "trayer.log"))
    except RuntimeError as error:
        print(error, flush=True)
        return False
    return True


def run(session, workdir, helpers_log):
    if not check(tray_started(session, workdir), "trayer runs as the notification area"):
        return
    # The first restart is done; the next is refused, as polkit refuses.
    refused_after = os.path.join(workdir, "restarted-once")
    program = session.start_program({"systemctl": f'if [ -e "{refused_after}" ]; then echo "{REFUSAL}" >&2; exit 1; fi; '
                                                  f': > "{refused_after}"'})
    origin = window_origin(session)
    if not check(origin is not None, "the window is shown"):
        print(session.explain(program), flush=True)
        return
    orca = Orca(session)
    ready, _ = orca.wait_for(0, "Screen reader on", timeout=60)
    if not check(ready, "Orca starts on the test's display and buses"):
        return
    tools_log = os.path.join(workdir, "tools.log")

    def power_lines():
        if not os.path.exists(tools_log):
            return []
        return [line for line in open(tools_log).read().splitlines() if not line.startswith("gio ")]

    def step(keys, *expected, what, timeout=10):
        """Presses keys (xdotool names), then waits for the expected pieces."""
        mark = orca.mark()
        if keys:
            session.run("xdotool", "key", "--delay", "60", *keys)
        found, spoken = orca.wait_for(mark, *expected, timeout=timeout)
        check(found, f"{what}: {' … '.join(expected)} (heard: {spoken!r})")
        return spoken

    # The focus starts in the hours field, as after a click into it.
    mark = orca.mark()
    hours = CONTROLS["SpinEdit1"].in_text()
    session.run("xdotool", "mousemove", "--sync", str(origin[0] + hours[0]), str(origin[1] + hours[1]))
    session.run("xdotool", "click", "1")
    found, spoken = orca.wait_for(mark, "小时 0 spin button")
    check(found, f"a click into the first field says 小时 0 spin button (heard: {spoken!r})")

    step(["Tab"], "分钟 0 spin button", what="Tab to the minutes")
    step(["Up"], "1", what="Up in a field says its new value")
    step(["Down"], "0", what="Down says it again")
    step(["Tab"], "秒 60 spin button", what="Tab to the seconds")
    step(["ctrl+a", "5", "Tab"], "操作 combo box", "关闭计算机", what="Tab to the list says its name and action")
    step(["Down"], "注销计算机", what="Down on the closed list says the new action")
    step(["Up"], "关闭计算机", what="Up on the closed list says it too")
    step(["KP_Enter"], "操作 combo box", "关闭计算机", what="where am I on the list")
    step(["alt+Down"], "List with 3 items", what="Alt+Down opens the list")
    step(["Down", "Down"], "重启计算机", what="Down in the open list")
    step(["Return"], "操作 combo box", "重启计算机", what="Return chooses, back on the list")
    # Every other stop, round to the start button.
    for name in ["退出 push button", "更新 push button", "托盘 push button", "Velmora page tab", "开始 push button"]:
        step(["Tab"], name, what="Tab")

    mark = orca.mark()
    step(["space"], "倒计时开始：重启计算机，5 秒", what="Space on 开始 says the start, the action and the time")
    spoken = step(["KP_Enter"], "停止 push button 剩余时间 00:00:0", what="where am I on the button says the time left")
    reported = re.search(r"剩余时间 00:00:0(\d)", spoken)
    check(reported is not None and int(reported.group(1)) <= 5, f"the time left is current ({spoken!r})")
    found, spoken = orca.wait_for(mark, "倒计时结束：重启计算机", timeout=15)
    launched_when_heard = power_lines()
    check(found, f"the end is said with its action (heard: {spoken!r})")
    check(not launched_when_heard, f"the end is heard before the tool is started ({launched_when_heard})")
    deadline = time.monotonic() + 10
    while not power_lines() and time.monotonic() < deadline:
        time.sleep(0.05)
    check(power_lines() == ["systemctl reboot"], f"then the fake restart runs once ({power_lines()})")
    heard_at = orca.time_of("倒计时结束")
    if heard_at is not None and os.path.exists(tools_log):
        launched_at = datetime.datetime.fromtimestamp(os.path.getmtime(tools_log)).strftime("%H:%M:%S.%f")
        check(heard_at < launched_at, f"Orca's line of the end ({heard_at}) is older than the tool's ({launched_at})")
    counting = orca.said_since(mark)
    ticks = [text for text in counting if re.search(r"\d\d:\d\d:\d\d", text) and "剩余时间" not in text]
    check(not ticks, f"no tick is spoken ({ticks})")
    check(sum("notification" in text for text in counting) == 2, f"two announcements while counting ({counting})")

    step(["space"], "倒计时已复位", what="Space on 结束")
    step(["space"], "倒计时开始：重启计算机，5 秒", what="a new start")
    step(["space"], "倒计时已停止", what="Space on 停止 says the stop")
    step(["KP_Enter"], "开始 push button", what="where am I after the stop")

    step(["ctrl+Tab"], "关于 page tab", what="Ctrl+Tab goes to the 关于 page's tab")
    step(["Tab"], "www.velmora.example", what="Tab reads the maker's address on 关于")
    step(["KP_Enter"], "www.velmora.example", what="where am I on the address")
    step(["Tab"], "退出 push button", what="then Tab goes on to 退出")
    step(["Tab", "Tab"], "托盘 push button", what="Tab to 托盘")

    # Back on the first page a countdown starts, and 托盘 hides the window
    # to the tray: the end is said while it is hidden, still before the tool
    # runs.
    step(["ctrl+Tab", "Tab"], "Velmora page tab", what="Ctrl+Tab turns back, Tab to the page's tab")
    step(["Tab"], "开始 push button", what="Tab to 开始")
    mark = orca.mark()
    step(["space"], "倒计时开始：重启计算机，5 秒", what="a start")
    step(["shift+Tab", "shift+Tab"], "托盘 push button", what="Shift+Tab back to 托盘")
    step(["space"], "窗口已隐藏，倒计时继续", what="the tray button says the window is hidden and counting goes on")
    shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$"], env=session.env,
                           capture_output=True, text=True, timeout=10).stdout.split()
    check(not shown, "the window is hidden to the tray")
    found, spoken = orca.wait_for(mark, "倒计时结束：重启计算机", timeout=15)
    launched_when_heard = power_lines()
    check(found, f"hidden, the end is said with its action (heard: {spoken!r})")
    check(launched_when_heard == ["systemctl reboot"],
          f"hidden, the end is heard before the tool is started ({launched_when_heard})")
    deadline = time.monotonic() + 10
    while len(power_lines()) < 2 and time.monotonic() < deadline:
        time.sleep(0.05)
    check(power_lines() == ["systemctl reboot"] * 2, f"then the fake restart runs again ({power_lines()})")
    found, spoken = orca.wait_for(mark, "重启计算机没有完成：" + REFUSAL, timeout=15)
    check(found, f"its refusal is said, from the box that tells it (heard: {spoken!r})")

    everything = orca.said_since(0)
    for unwanted in ["layered pane", "panel", "filler", "时 分 秒", "秒 0"]:
        check(not [text for text in everything if unwanted in text], f"nothing says {unwanted!r}")
    check(not os.path.exists(helpers_log), "no power helper of the machine was started")


def main():
    status = isolate()
    if status is not None:
        return status
    workdir = tempfile.mkdtemp(prefix="velmora-orca-")
    session = None
    try:
        helpers_log = cover_power_helpers(workdir)
        session = AccessibleSession(workdir, os.path.abspath(sys.argv[1]))
        run(session, workdir, helpers_log)
    finally:
        if session is not None:
            session.close()
        shutil.rmtree(workdir, ignore_errors=True)
    print(f"{time.monotonic() - START:6.1f}s done", flush=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
