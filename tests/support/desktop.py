# SPDX-License-Identifier: MIT
"""The desktop tests' virtual X desktop and the program on it, driven with
real input (xdotool), and the accessibility session a screen reader has.

Standard library only (the drivers add Debian's modules where they need
them).
"""
import os
import random
import struct
import subprocess
import time

from support.velmora_test import BUS_LAUNCHER, TITLE, check, fake_tools, read_lines, start_bus, stop_all, wait_for
from support.virtual_display import start_xvfb
from support.window import window_layout

SESSION = "c42"  # the program's $XDG_SESSION_ID
CONTROLS = window_layout()  # where each control of the window is, by name
MENU_SHOW, MENU_HIDE, MENU_EXIT, MENU_ABOUT = range(4)  # the tray menu's items
TRAYER = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
          "--SetDockType", "false", "--SetPartialStrut", "false"]


def start_tray(env, processes, log_path):
    """trayer as the notification area, added to processes. On a machine
    that has never run it, its first start can be slow or fail while the
    desktop's caches are still being made, so it gets a generous wait and a
    second chance. Raises RuntimeError when it opens no panel."""
    def panel():
        found = subprocess.run(["xdotool", "search", "--name", "^panel$"], env=env, capture_output=True, text=True,
                               timeout=20).stdout
        return found.split()

    with open(log_path, "ab") as log:
        for _ in range(3):
            tray = subprocess.Popen(TRAYER, env=env, stdout=log, stderr=log)
            processes.append(tray)
            if wait_for(lambda: panel() or tray.poll() is not None, 45) and tray.poll() is None:
                return
            if tray.poll() is None:
                tray.kill()
            tray.wait()
    with open(log_path, errors="replace") as log:
        raise RuntimeError("trayer did not open its panel:\n" + log.read()[-2000:])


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
        start_tray(self.env, self.processes, log_path)

    def close(self):
        stop_all(self.processes)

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


def read_entry(path):
    """A desktop entry's keys and values."""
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
        self.scale = width / CONTROLS["Form1"].width
        # A saved entry is marked trusted once the event loop runs, so after
        # the window is up: wait for that mark, so that what a test records
        # next is the program's doing and not the start's.
        if os.path.isfile(os.path.join(desktop_folder(home), "Velmora.desktop")):
            wait_for(lambda: self.trusted_marks() > marks_before, 10)

    def trusted_marks(self):
        return sum(1 for line in self.lines() if line.startswith("gio set "))

    def lines(self):
        return read_lines(self.log)

    def at(self, point):
        return (self.x + round(point[0] * self.scale), self.y + round(point[1] * self.scale))

    def click(self, point, button=1):
        self.desktop.click(*self.at(point), button=button)

    def press(self, name):
        """Clicks the middle of a control."""
        self.click(CONTROLS[name].centre())

    def click_into(self, name):
        """Clicks into a field's text."""
        self.click(CONTROLS[name].in_text())

    def pixels(self, name):
        """The window's pixels over a control, as RGB triples."""
        left, top, width, height = (round(value * self.scale) for value in CONTROLS[name])
        raw = subprocess.run(["import", "-window", str(self.window), "-crop", f"{width}x{height}+{left}+{top}",
                              "-depth", "8", "rgb:-"], env=self.desktop.env, capture_output=True, timeout=20).stdout
        return [tuple(raw[i:i + 3]) for i in range(0, len(raw) - 2, 3)]

    def shown(self):
        return self.desktop.viewable(self.window)

    def set_seconds(self, seconds):
        self.click_into("SpinEdit3")
        self.desktop.keys("ctrl+a")
        self.desktop.type(str(seconds))

    def choose_action(self, index):
        # From the seconds field the tab order leads to the list.
        self.click_into("SpinEdit3")
        self.desktop.keys("Tab", "Up", "Up", *(["Down"] * index))

    def press_enter_in_seconds(self):
        self.click_into("SpinEdit3")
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
        return len(set(self.pixels("Label1"))) > 2

    def focus_from_hours(self, *keys):
        """Clicks into the hours field, then moves the focus with keys."""
        self.click_into("SpinEdit1")
        if keys:
            self.desktop.keys(*keys)

    def wait_exit(self, what):
        try:
            code = self.process.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"{what}: the program ended (status {code})")


class AccessibleSession:
    """A virtual display, a private session bus and the accessibility bus on
    it, with accessibility switched on as a screen reader would; everything
    started here is stopped again on close, also after a failure."""

    def __init__(self, workdir, program):
        self.processes = []
        self.workdir = workdir
        self.program = program
        runtime = os.path.join(workdir, "runtime")
        os.makedirs(runtime, mode=0o700)
        home = os.path.join(workdir, "home")
        os.makedirs(os.path.join(home, "Desktop"))
        xvfb, display = start_xvfb(["-screen", "0", "1024x768x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"])
        self.processes.append(xvfb)
        bus = start_bus(self.processes)
        self.env = {"DISPLAY": display, "DBUS_SESSION_BUS_ADDRESS": bus, "HOME": home,
                    "XDG_RUNTIME_DIR": runtime, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}
        # The accessibility bus, now rather than on the first request.
        self.start([BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env=self.env)

    def start(self, arguments, **options):
        process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def close(self):
        stop_all(self.processes)

    def run(self, *arguments):
        subprocess.run(list(arguments), env=self.env, check=True, capture_output=True, timeout=20)

    def start_program(self, answers=None):
        """The program, with the fake tools first on PATH (answering as
        fake_tools' answers say)."""
        log = os.path.join(self.workdir, "tools.log")
        bin_dir = os.path.join(self.workdir, "fake-bin")
        fake_tools(bin_dir, log, answers)
        env = dict(self.env, PATH=bin_dir, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program_log = os.path.join(self.workdir, "program.log")
        with open(self.program_log, "wb") as log:
            process = subprocess.Popen([self.program], env=env, stdout=log, stderr=log)
        self.processes.append(process)
        return process

    def explain(self, program):
        """What the desktop knew when the window never came."""
        with open(self.program_log, errors="replace") as log:
            output = log.read()[-2000:]
        alive = ["running" if p.poll() is None else f"ended ({p.returncode})" for p in self.processes]
        return f"display {self.env['DISPLAY']}; processes: {alive}; the program said:\n{output}"
