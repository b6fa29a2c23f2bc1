#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the Linux program in a virtual X display.

Runs the real program under Xvfb, with trayer as the notification area, a
private HOME, and a PATH holding only fake systemctl, loginctl, shutdown,
xdg-open and gio that append their arguments to a log. Drives it with real
XTEST input from xdotool. No power action can run: the program finds its
tools on PATH and PATH has nothing but the fakes.

usage: desktop_e2e.py PROGRAM SCREENSHOT

Its desktop and program drivers are also used by the other desktop tests.
"""
import os
import random
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from virtual_display import start_xvfb  # noqa: E402

PROGRAM = SCREENSHOT = None  # from the command line
TITLE = "Velmora1.0.20140808"
ADDRESS = "http://www.velmora.example/?qq=VelmoraKit1.0.20140808"
TOOLS = ["systemctl", "loginctl", "shutdown", "xdg-open", "gio"]
SESSION = "c42"
# Where the controls sit in the window at 96 pixels per inch: the pages start
# at (4, 27) inside the page control.
SPIN_EDIT1 = (4 + 60 + 14, 27 + 34 + 10)
SPIN_EDIT2 = (4 + 138 + 14, 27 + 34 + 10)
SPIN_EDIT3 = (4 + 216 + 14, 27 + 34 + 10)
LABEL1_RECT = (4 + 43, 27 + 71, 222, 42)  # the countdown's display, shown only while counting
COMBO_BOX1 = (4 + 60 + 100, 27 + 119 + 11)
BUTTON1 = (4 + 60 + 99, 27 + 154 + 19)
BUTTON1_RECT = (4 + 60, 27 + 154, 199, 39)  # left, top, width, height
HIGHLIGHT = (0xA8, 0x75, 0xE0)  # the style's Highlight colour
BUTTON_SYSICO = (247 + 37, 245 + 12)
BUTTON2 = (166 + 37, 245 + 12)
BUTTON3 = (85 + 37, 245 + 12)
MENU_SHOW, MENU_HIDE, MENU_EXIT, MENU_ABOUT = range(4)
# _MOTIF_WM_HINTS: what the window manager may do, and what it draws.
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x2, 0x8, 0x10, 0x20
MWM_DECOR_RESIZEH, MWM_DECOR_TITLE, MWM_DECOR_MENU, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x4, 0x8, 0x10, 0x20, 0x40

failures = []
START = time.monotonic()


def check(condition, what):
    print(f"{time.monotonic() - START:6.1f}s " + ("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def fake_tools(bin_dir, log, answers=None):
    """Recording fakes of every tool the program starts, in bin_dir: each
    appends its name and arguments to log as one line, then runs the shell
    command answers gives for it, if any."""
    os.makedirs(bin_dir, exist_ok=True)
    for tool in TOOLS:
        path = os.path.join(bin_dir, tool)
        with open(path, "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"{tool} $*\" >> '{log}'\n")
            script.write((answers or {}).get(tool, "") + "\n")
        os.chmod(path, 0o755)


def wait_for(condition, timeout, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Desktop:
    """A virtual display, optionally with a tray host; everything it starts
    is stopped again when it closes, also after a failure."""

    def __init__(self, workdir, with_tray):
        self.processes = []
        home = os.path.join(workdir, "driver-home")
        os.makedirs(home, exist_ok=True)
        # Many virtual displays come and go on one machine. A server started
        # at the same moment as another can report a number and then end,
        # having lost it, and the clients then reach the other server; a
        # client left over from another display (a tray host, Wine's) can
        # connect to a number that is ours now. A cookie keeps everyone else
        # out, and a display that does not answer as ours is started afresh
        # after a pause of random length.
        self.authority = os.path.join(workdir, "xauthority")
        with open(self.authority, "wb") as authority:
            # One entry for any display (family "wild", no address, no number).
            authority.write(struct.pack(">H", 0xFFFF) + self.field(b"") + self.field(b"") +
                            self.field(b"MIT-MAGIC-COOKIE-1") + self.field(os.urandom(16)))
        refused = []
        for _ in range(10):
            self.start_xvfb()
            self.env = {"DISPLAY": self.display, "XAUTHORITY": self.authority,
                        "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home}
            answer = None
            if not wait_for(lambda: self.xvfb.poll() is not None, 0.3):
                answer = subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env, capture_output=True,
                                        text=True, timeout=20)
                if answer.stdout.split() == ["1024", "768"] and self.xvfb.poll() is None:
                    break
            refused.append(f"{self.display}: " + (answer.stderr.strip() if answer else "the server ended"))
            if self.xvfb.poll() is None:
                self.xvfb.kill()
            self.xvfb.wait()
            self.processes.remove(self.xvfb)
            time.sleep(random.uniform(0.05, 0.5))
        else:
            raise RuntimeError("no virtual display answered as ours:\n" + "\n".join(refused))
        if refused:
            print("virtual displays that were not ours:", *refused, sep="\n  ", flush=True)
        if with_tray:
            self.start_tray(os.path.join(workdir, "trayer.log"))

    @staticmethod
    def field(data):
        return struct.pack(">H", len(data)) + data

    def start_xvfb(self):
        self.xvfb, self.display = start_xvfb(["-auth", self.authority, "-screen", "0", "1024x768x24", "-dpi", "96",
                                              "-nolisten", "tcp", "-noreset"])
        self.processes.append(self.xvfb)

    def start_tray(self, log_path):
        # On a machine that has never run it, the tray host's first start can
        # be slow or fail while the desktop's caches are still being made, so
        # it gets a generous wait and a second chance.
        with open(log_path, "ab") as log:
            for _ in range(3):
                tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                                         "--height", "32", "--SetDockType", "false", "--SetPartialStrut", "false"],
                                        env=self.env, stdout=log, stderr=log)
                self.processes.append(tray)
                if wait_for(lambda: self.search("--name", "^panel$") or tray.poll() is not None, 45) and \
                        tray.poll() is None:
                    return
                if tray.poll() is None:
                    tray.kill()
                tray.wait()
        with open(log_path, errors="replace") as log:
            raise RuntimeError("trayer did not open its panel:\n" + log.read()[-2000:])

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def run(self, *arguments, check_result=True):
        result = subprocess.run(list(arguments), env=self.env, capture_output=True, text=True, timeout=20)
        if check_result and result.returncode != 0:
            raise RuntimeError(f"{arguments}: {result.stderr.strip()}")
        return result.stdout

    def search(self, *arguments):
        out = self.run("xdotool", "search", *arguments, check_result=False)
        return [int(line) for line in out.split()]

    def viewable(self, window):
        out = self.run("xwininfo", "-id", str(window), check_result=False)
        return "Map State: IsViewable" in out

    def geometry(self, window):
        values = {}
        for line in self.run("xdotool", "getwindowgeometry", "--shell", str(window)).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def click(self, x, y, button=1, repeat=1):
        # "mousemove --sync" waits for motion, which never comes when the
        # pointer is already there.
        location = self.run("xdotool", "getmouselocation", "--shell")
        if f"X={x}\nY={y}\n" not in location:
            self.run("xdotool", "mousemove", "--sync", str(x), str(y))
        self.run("xdotool", "click", "--repeat", str(repeat), "--delay", "120", str(button))

    def keys(self, *names):
        self.run("xdotool", "key", "--delay", "40", *names)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "40", text)


def desktop_folder(home):
    """The desktop folder the user's folder settings name, as the program
    finds it (the tests write the setting as "$HOME/NAME"; the program reads
    only a regular file there, and a FIFO would block this open)."""
    path = os.path.join(home, ".config", "user-dirs.dirs")
    try:
        if not os.path.isfile(path):
            raise FileNotFoundError(path)
        with open(path) as dirs:
            for line in dirs:
                if line.startswith("XDG_DESKTOP_DIR="):
                    return line.split("=", 1)[1].strip().strip('"').replace("$HOME", home)
    except FileNotFoundError:
        pass
    return os.path.join(home, "Desktop")


class Program:
    """The program under test, with its fake tools and their log."""

    def __init__(self, desktop, workdir, program, home, session=SESSION, answers=None, extra_env=None):
        """session: $XDG_SESSION_ID, or None to leave it unset; answers: a
        shell command per tool that its fake runs after recording."""
        self.desktop = desktop
        self.log = os.path.join(workdir, "tools.log")
        bin_dir = os.path.join(workdir, "fake-bin")
        fake_tools(bin_dir, self.log, answers)
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = {"DISPLAY": desktop.display, "XAUTHORITY": desktop.authority, "HOME": home, "PATH": bin_dir,
               "XDG_RUNTIME_DIR": runtime}
        if session is not None:
            env["XDG_SESSION_ID"] = session
        env.update(extra_env or {})
        self.known_windows = set(desktop.search("--classname", "velmora"))
        marks_before = self.trusted_marks()
        self.process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        desktop.processes.append(self.process)
        windows = wait_for(lambda: self.process.poll() is not None or
                           [w for w in desktop.search("--name", "^" + TITLE + "$") if desktop.viewable(w)], 20)
        if windows is True or not windows:
            if self.process.poll() is None:
                self.process.kill()
            self.process.wait()
            errors = self.process.stderr.read().decode(errors="replace")[-2000:]
            raise RuntimeError(f"the window did not appear (status {self.process.returncode}):\n{errors}")
        self.window = windows[0]
        self.x, self.y, width, self.height = desktop.geometry(self.window)
        self.scale = width / 338
        # A saved entry is marked trusted once the event loop runs, so after
        # the window is up: wait for that mark, so that what a test records
        # next is the program's doing and not the start's.
        if os.path.isfile(os.path.join(desktop_folder(home), "Velmora.desktop")):
            wait_for(lambda: self.trusted_marks() > marks_before, 10)

    def trusted_marks(self):
        return sum(1 for line in self.lines() if line.startswith("gio set "))

    def lines(self):
        try:
            with open(self.log) as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def at(self, point):
        return (self.x + round(point[0] * self.scale), self.y + round(point[1] * self.scale))

    def click(self, point, button=1):
        self.desktop.click(*self.at(point), button=button)

    def pixels(self, rect):
        """The window's pixels in a rectangle of the layout, as RGB triples."""
        left, top, width, height = (round(value * self.scale) for value in rect)
        raw = subprocess.run(["import", "-window", str(self.window), "-crop", f"{width}x{height}+{left}+{top}",
                              "-depth", "8", "rgb:-"], env=self.desktop.env, capture_output=True, timeout=20).stdout
        return [tuple(raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)]

    def shown(self):
        return self.desktop.viewable(self.window)

    def set_seconds(self, seconds):
        self.click(SPIN_EDIT3)
        self.desktop.keys("ctrl+a")
        self.desktop.type(str(seconds))

    def choose_action(self, index):
        # From the seconds field the tab order leads to the list.
        self.click(SPIN_EDIT3)
        self.desktop.keys("Tab", "Up", "Up", *(["Down"] * index))

    def press_enter_in_seconds(self):
        self.click(SPIN_EDIT3)
        self.desktop.keys("Return")
        return time.monotonic()

    def expect_launch(self, before, expected, ticks, what):
        """The tool must not run before the tick that launches it, then must."""
        started = self.press_enter_in_seconds()
        time.sleep(max(0.0, started + ticks - 0.5 - time.monotonic()))
        check(self.lines() == before, f"{what}: nothing launched before tick {ticks}")
        wait_for(lambda: len(self.lines()) > len(before), 10)
        check(self.lines() == before + [expected], f"{what}: {expected!r} launched")

    def tray_icon(self):
        panel = self.desktop.search("--name", "^panel$")[0]
        x, y, width, height = self.desktop.geometry(panel)
        return x + width // 2, y + height // 2

    def tray_menu(self, item):
        self.desktop.click(*self.tray_icon(), button=3)
        menus = wait_for(lambda: [w for w in self.desktop.search("--classname", "velmora")
                                  if w not in self.known_windows and w != self.window and self.desktop.viewable(w)
                                  and self.desktop.geometry(w)[3] > 40], 5)
        if not check(bool(menus), "the tray menu opens on the right button"):
            return
        x, y, width, height = self.desktop.geometry(menus[-1])
        self.desktop.click(x + width // 2, y + round((item + 0.5) * height / 4))

    def counting(self):
        """Whether the countdown's display shows (it is hidden when stopped
        and on the other page)."""
        return len(set(self.pixels(LABEL1_RECT))) > 2

    def focus_from_hours(self, *keys):
        """Clicks into the hours field, then moves the focus with keys."""
        self.click(SPIN_EDIT1)
        if keys:
            self.desktop.keys(*keys)

    def wait_exit(self, what):
        try:
            code = self.process.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"{what}: the program ended (status {code})")


def read_entry(path):
    entry = {}
    with open(path, encoding="utf-8") as file:
        for line in file.read().splitlines()[1:]:
            key, _, value = line.partition("=")
            entry[key] = value
    return entry


def exec_program(value):
    """The program an Exec value starts, read by the Desktop Entry rules."""
    unescaped, i = "", 0
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value):
            unescaped += {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}.get(value[i + 1], "\\" + value[i + 1])
            i += 2
        else:
            unescaped += value[i]
            i += 1
    unescaped = unescaped.replace("%%", "%")
    argument, quoted, i = "", False, 0
    while i < len(unescaped):
        c = unescaped[i]
        if quoted and c == "\\" and i + 1 < len(unescaped):
            argument += unescaped[i + 1]
            i += 2
            continue
        if c == '"':
            quoted = not quoted
        elif c == " " and not quoted:
            break
        else:
            argument += c
        i += 1
    return argument


def first_start(workdir, home, desktop_dir):
    desktop = Desktop(workdir, with_tray=True)
    try:
        program = Program(desktop, workdir, PROGRAM, home)
        entry_path = os.path.join(desktop_dir, "Velmora.desktop")
        check(wait_for(lambda: os.path.exists(entry_path), 5), "the desktop entry is written to the XDG desktop folder")
        entry = read_entry(entry_path)
        check(entry.get("Type") == "Application" and entry.get("Name") == "Velmora", "the entry names the program")
        check(exec_program(entry.get("Exec", "")) == PROGRAM, "Exec starts the program")
        check(entry.get("Path") == os.path.dirname(PROGRAM) + "/", "Path is the program's folder")
        check(os.path.isfile(entry.get("Icon", "")) or entry.get("Icon") == "velmora", "Icon names the program's icon")
        check(os.stat(entry_path).st_mode & 0o777 == 0o755, "the entry has mode 0755")
        wait_for(lambda: program.lines(), 5)
        check(program.lines() == [f"gio set --nofollow-symlinks -- {entry_path} metadata::trusted true"], "gio marks the entry trusted")

        hints = motif_hints(desktop, program.window)
        check(hints is not None and hints[0] & 0x3 == 0x3, f"the window has Motif hints for functions and decorations ({hints})")
        if hints:
            _, functions, decorations = hints
            check(functions & MWM_FUNC_MINIMIZE and not functions & (MWM_FUNC_RESIZE | MWM_FUNC_MAXIMIZE | MWM_FUNC_CLOSE),
                  "the window manager may minimise the window, not resize, maximise or close it")
            check(decorations & MWM_DECOR_TITLE and decorations & MWM_DECOR_MINIMIZE and
                  not decorations & (MWM_DECOR_RESIZEH | MWM_DECOR_MENU | MWM_DECOR_MAXIMIZE),
                  "the decoration is a title and a minimise button: no window menu, resize handles or maximise")

        time.sleep(0.5)  # let the first paint settle before the picture
        desktop.run("import", "-window", str(program.window), SCREENSHOT)
        check(os.path.getsize(SCREENSHOT) > 0, "screenshot saved to " + SCREENSHOT)

        # Back from the first field with the keyboard, the focus is on the
        # start button, and it shows.
        program.click(SPIN_EDIT1)
        time.sleep(0.3)
        unfocused = program.pixels(BUTTON1_RECT)
        desktop.keys("shift+Tab")
        time.sleep(0.3)
        focused = program.pixels(BUTTON1_RECT)
        check(bool(focused) and focused != unfocused, "the focused start button looks different")
        check(HIGHLIGHT in focused and HIGHLIGHT not in unfocused, "its focus ring is in the Highlight colour")
        desktop.keys("Tab")

        for index, expected, name in [(0, "systemctl poweroff", "shut down"),
                                      (1, f"loginctl terminate-session -- {SESSION}", "log off"),
                                      (2, "systemctl reboot", "restart")]:
            program.set_seconds(2)
            program.choose_action(index)
            program.expect_launch(program.lines(), expected, 3, name)
            program.click(BUTTON1)  # "结束" back to "开始"

        # Stop, then start again: the fields count afresh, the first countdown is gone.
        program.choose_action(0)
        program.set_seconds(4)
        before = program.lines()
        first = program.press_enter_in_seconds()
        time.sleep(1.2)
        program.click(BUTTON1)
        program.set_seconds(1)
        program.expect_launch(before, "systemctl poweroff", 2, "restarted countdown")
        time.sleep(max(0.0, first + 5.5 - time.monotonic()))
        check(program.lines() == before + ["systemctl poweroff"], "the stopped countdown launched nothing")
        program.click(BUTTON1)

        # Hidden with the button while counting: the tick still launches.
        before = program.lines()
        program.set_seconds(2)
        program.press_enter_in_seconds()
        program.click(BUTTON_SYSICO)
        check(wait_for(lambda: not program.shown(), 5), "the tray button hides the window")
        check(wait_for(lambda: len(program.lines()) > len(before), 10) and
              program.lines() == before + ["systemctl poweroff"], "the countdown launched while hidden")
        desktop.click(*program.tray_icon(), repeat=2)
        check(wait_for(program.shown, 5), "a double click on the tray icon shows the window")
        check(motif_hints(desktop, program.window) == hints, "shown again, the window keeps its Motif hints")
        program.click(BUTTON1)

        program.tray_menu(MENU_HIDE)
        check(wait_for(lambda: not program.shown(), 5), "the tray menu's hide item hides the window")
        desktop.click(*program.tray_icon(), button=2, repeat=2)
        check(wait_for(program.shown, 5), "a middle-button double click shows the window")

        before = program.lines()
        program.click(BUTTON3)
        wait_for(lambda: len(program.lines()) > len(before), 5)
        program.tray_menu(MENU_ABOUT)
        wait_for(lambda: len(program.lines()) > len(before) + 1, 5)
        check(program.lines() == before + [f"xdg-open {ADDRESS}"] * 2, "both controls open the web page")

        keyboard_round(program, desktop)

        program.tray_menu(MENU_EXIT)
        program.wait_exit("exit from the tray menu")
        # Nothing went wrong in this run, so the program said nothing.
        said = program.process.stderr.read().decode(errors="replace").splitlines()
        check(not said, f"nothing on standard error ({said[:5]})")
        return True
    finally:
        desktop.close()


def keyboard_round(program, desktop):
    """Enter by real keys: a focused push button presses itself; in a field,
    the list or the tabs Enter presses the start button, which keeps the
    focus where it is; on the 关于 page (after Ctrl+Tab) Enter starts and stops
    nothing, also while a countdown runs."""
    program.set_seconds(30)  # longer than this round: nothing is launched
    before = program.lines()
    steps = [  # (how the focus gets there, what the start button's Enter leaves)
        ("the seconds field", lambda: program.click(SPIN_EDIT3), True),
        ("the seconds field", lambda: None, False),
        ("the hours field", lambda: program.click(SPIN_EDIT1), True),
        ("the minutes field", lambda: program.click(SPIN_EDIT2), False),
        ("the list", lambda: program.focus_from_hours("Tab", "Tab", "Tab"), True),
        ("the start button", lambda: program.focus_from_hours("shift+Tab"), False),
        ("the first page's tab", lambda: program.focus_from_hours("shift+Tab", "shift+Tab"), True),
    ]
    for where, focus, counting in steps:
        focus()
        desktop.keys("Return")
        check(wait_for(lambda: program.counting() == counting, 5),
              f"Enter on {where} {'starts' if counting else 'stops'} the countdown")
    # Still counting: Ctrl+Tab turns to 关于, where Enter stops nothing.
    desktop.keys("ctrl+Tab", "Return", "ctrl+shift+Tab")
    check(wait_for(program.counting, 5), "Enter on the 关于 page leaves the running countdown alone")
    program.focus_from_hours("Tab", "Tab", "Tab", "Tab", "Tab")  # 更新
    desktop.keys("Return")
    check(wait_for(lambda: program.lines() == before + [f"xdg-open {ADDRESS}"], 5),
          "Enter on 更新 opens the web page")
    check(program.counting(), "Enter on 更新 leaves the running countdown alone")
    program.click(BUTTON1)
    check(wait_for(lambda: not program.counting(), 5), "stopped with a click")
    program.click(SPIN_EDIT3)
    desktop.keys("ctrl+Tab", "Return", "ctrl+shift+Tab")
    time.sleep(0.3)
    check(not program.counting(), "Enter on the 关于 page starts nothing")
    program.focus_from_hours("shift+Tab", "shift+Tab", "shift+Tab")  # 托盘
    desktop.keys("Return")
    check(wait_for(lambda: not program.shown(), 5), "Enter on 托盘 hides the window")
    desktop.click(*program.tray_icon(), repeat=2)
    check(wait_for(program.shown, 5), "shown again from the tray")
    check(program.lines() == before + [f"xdg-open {ADDRESS}"], "no tool was started in the keyboard round")


def second_start(workdir, home, desktop_dir):
    """Started again, from a folder whose name needs quoting, with no tray host."""
    odd = os.path.join(workdir, "odd $HOME 'q' \"dq\" 100% back\\slash")
    os.makedirs(odd)
    copy = os.path.join(odd, "velmora")
    shutil.copy2(PROGRAM, copy)
    desktop = Desktop(workdir, with_tray=False)
    try:
        program = Program(desktop, workdir, copy, home)
        entry_path = os.path.join(desktop_dir, "Velmora.desktop")
        check(wait_for(lambda: exec_program(read_entry(entry_path).get("Exec", "")) == copy, 5),
              "the second start rewrites the entry; Exec starts the program from the odd folder")
        check(os.listdir(desktop_dir) == ["Velmora.desktop"], "one entry on the desktop, not two")
        check(os.stat(entry_path).st_mode & 0o777 == 0o755, "the rewritten entry has mode 0755")

        before = program.lines()
        program.set_seconds(1)
        program.press_enter_in_seconds()
        program.click(BUTTON_SYSICO)
        time.sleep(0.5)
        check(program.shown(), "with no tray the hide button leaves the window reachable")
        check(wait_for(lambda: len(program.lines()) > len(before), 10) and
              program.lines() == before + ["systemctl poweroff"], "the countdown launches with no tray")
        program.focus_from_hours("Tab", "Tab", "Tab", "Tab")
        desktop.keys("Return")
        program.wait_exit("Enter on the exit button")
    finally:
        desktop.close()


def motif_hints(desktop, window):
    """The window's _MOTIF_WM_HINTS as (flags, functions, decorations), or None."""
    out = desktop.run("xprop", "-id", str(window), "_MOTIF_WM_HINTS", check_result=False)
    _, _, values = out.partition("=")
    numbers = [int(value, 0) for value in values.replace(",", " ").split()]
    return tuple(numbers[:3]) if len(numbers) >= 3 else None


def main():
    global PROGRAM, SCREENSHOT
    PROGRAM, SCREENSHOT = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    workdir = tempfile.mkdtemp(prefix="velmora-e2e-")
    try:
        home = os.path.join(workdir, "home")
        desktop_dir = os.path.join(home, "My Desktop")
        os.makedirs(desktop_dir)
        os.makedirs(os.path.join(home, ".config"))
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as dirs:
            dirs.write('XDG_DESKTOP_DIR="$HOME/My Desktop"\n')
        first_start(workdir, home, desktop_dir)
        second_start(workdir, home, desktop_dir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
