#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Measures the program against its floors, side by side in one run.

usage: measure.py --builds DIR --runs N --out RESULTS.json

DIR is the worktree's build folder (build/linux, build/windows, build/bench-qt,
build/bench-win32 inside it). Everything runs in one virtual X display of
its own with trayer as the notification area, a private HOME, recording
fakes of every power tool first on PATH and, under Wine, a recorder in
place of shutdown.exe. Every countdown started here is an hour long, so none
runs out during a measurement, and the fakes are there anyway.

Times are taken from the X server's own notifications (map events seen
through a SubstructureNotify selection on the root window, repaints through
XDamage), never by polling. With VELMORA_BENCH_DUMP=PATH the repaints seen of
each Velmora window are written to PATH.KIND.N, to see why ticks were missed.
"""
import argparse
import json
import os
import random
import select
import shutil
import signal
import socket
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests"))
from support.desktop import CONTROLS, Desktop  # noqa: E402  (the desktop tests' display, cookie and tray host)
from support.velmora_test import POWER_TOOLS, TITLE, TOOLS, fake_tools  # noqa: E402

import Xlib.threaded  # noqa: E402,F401  (the events are read in a thread of their own)
from Xlib import X, display as xdisplay  # noqa: E402
from Xlib.ext import composite, damage  # noqa: E402

# Where the remaining time sits in the Linux window, and where the hours
# field and the start button are clicked.
QT_DISPLAY = tuple(CONTROLS["Label1"])
QT_HOURS = CONTROLS["SpinEdit1"].in_text()
QT_START = CONTROLS["Button1"].centre()
QT_BUTTON = tuple(CONTROLS["Button1"])


def log(*words):
    print(*words, file=sys.stderr, flush=True)


class Programs:
    """Where every program is and how it is started: a Linux program with its
    own HOME and the fake tools first on PATH, a Windows one under Wine."""

    def __init__(self, builds, work, desktop):
        self.work = work
        self.desktop = desktop
        self.paths = {
            "velmora": os.path.join(builds, "linux", "platform", "qt", "velmora"),
            "floor-qt-minimal": os.path.join(builds, "bench-qt", "floor-qt-minimal"),
            "floor-qt-controls": os.path.join(builds, "bench-qt", "floor-qt-controls"),
            "Velmora.exe": os.path.join(builds, "windows", "platform", "win32", "Velmora.exe"),
            "floor-win32.exe": os.path.join(builds, "bench-win32", "floor-win32.exe"),
        }
        self.titles = {"velmora": TITLE, "Velmora.exe": TITLE, "floor-qt-minimal": "floor-qt-minimal",
                       "floor-qt-controls": "floor-qt-controls", "floor-win32.exe": "floor-win32"}
        self.starter = os.path.join(builds, "bench-win32", "start-countdown.exe")
        self.shutdown_recorder = os.path.join(builds, "windows", "tests", "win32", "velmora_shutdown_recorder.exe")
        self.browser_recorder = os.path.join(builds, "windows", "tests", "win32", "velmora_browser_recorder.exe")
        for path in list(self.paths.values()) + [self.starter, self.shutdown_recorder]:
            if not os.path.isfile(path):
                raise RuntimeError(f"not built: {path}")
        self.tools_log = os.path.join(work, "tools.log")
        self.fake_bin = os.path.join(work, "fake-bin")
        fake_tools(self.fake_bin, self.tools_log)
        self.path = self.fake_bin + ":/usr/bin:/bin"
        for tool in TOOLS:  # checked, not assumed: the fakes come first
            if shutil.which(tool, path=self.path) != os.path.join(self.fake_bin, tool):
                raise RuntimeError(f"the fake {tool} is not the first on PATH")
        self.runtime = os.path.join(work, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.homes = 0
        self.wine_env = None

    def linux_env(self):
        self.homes += 1
        home = os.path.join(self.work, "homes", str(self.homes))
        os.makedirs(os.path.join(home, "Desktop"))
        return {"DISPLAY": self.desktop.display, "XAUTHORITY": self.desktop.authority, "HOME": home,
                "PATH": self.path, "XDG_RUNTIME_DIR": self.runtime, "XDG_SESSION_ID": "bench",
                "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8"}

    def prepare_wine(self):
        """A private prefix on this display, its shutdown.exe and browser
        replaced by recorders, and a persistent wineserver."""
        home = os.path.join(self.work, "wine-home")
        os.makedirs(home)
        env = {"DISPLAY": self.desktop.display, "XAUTHORITY": self.desktop.authority, "HOME": home,
               "PATH": self.path, "WINEPREFIX": os.path.join(self.work, "wine-prefix"), "WINEDEBUG": "-all",
               "XDG_CONFIG_HOME": os.path.join(home, ".config"), "XDG_DATA_HOME": os.path.join(home, ".local/share"),
               "XDG_CACHE_HOME": os.path.join(home, ".cache"), "LANG": "C.UTF-8",
               "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}
        subprocess.run([os.path.join(ROOT, "cmake", "wine-prepare-prefix.sh")], env=env, check=True, timeout=180,
                       stdout=subprocess.DEVNULL)
        system32 = os.path.join(env["WINEPREFIX"], "drive_c", "windows", "system32")
        shutil.copyfile(self.shutdown_recorder, os.path.join(system32, "shutdown.exe"))
        if os.path.isfile(self.browser_recorder):
            shutil.copyfile(self.browser_recorder, os.path.join(system32, "winebrowser.exe"))
        with open(self.shutdown_recorder, "rb") as a, open(os.path.join(system32, "shutdown.exe"), "rb") as b:
            if a.read() != b.read():
                raise RuntimeError("the shutdown recorder is not in place")
        env["WINEDLLOVERRIDES"] += ";shutdown.exe=n;winebrowser.exe=n"
        self.shutdown_log = os.path.join(self.work, "shutdown.log")
        env["VELMORA_SHUTDOWN_LOG"] = "Z:" + self.shutdown_log.replace("/", "\\")
        env["VELMORA_BROWSER_LOG"] = "Z:" + os.path.join(self.work, "browser.log").replace("/", "\\")
        self.wine_env = env
        # Persistent: the server and Wine's own services stay between starts.
        self.wineserver = subprocess.Popen(["wineserver", "-p", "-f"], env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        self.desktop.processes.append(self.wineserver)
        time.sleep(0.5)

    def command(self, name, *arguments):
        """The command line and environment that start the program."""
        if name.endswith(".exe"):
            return ["wine", self.paths[name], *arguments], self.wine_env
        return [self.paths[name], *arguments], self.linux_env()

    def start(self, name, *arguments, output=False):
        """With output, the program's standard output is kept to be read."""
        argv, env = self.command(name, *arguments)
        started = time.monotonic()
        process = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE if output else subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, text=output)
        self.desktop.processes.append(process)
        return Running(name, self.titles[name], process, started)

    def drive_wine(self):
        """Starts the countdown in every Velmora.exe window; the display's
        rectangle inside the window."""
        out = subprocess.run(["wine", self.starter], env=self.wine_env, capture_output=True, text=True, timeout=60)
        lines = [line.split() for line in out.stdout.replace("\r", "").splitlines() if line.strip()]
        if not lines:
            raise RuntimeError("no Velmora.exe window to start a countdown in")
        values = [int(value) for value in lines[0]]
        return tuple(values[:4]), tuple(values[4:]), len(lines)

    def power_actions(self):
        """Every power tool the programs started; must be empty."""
        used = []
        if os.path.exists(self.tools_log):
            used += [line for line in open(self.tools_log).read().splitlines() if line.split(" ")[0] in POWER_TOOLS]
        if self.wine_env and os.path.exists(self.shutdown_log):
            used += open(self.shutdown_log, errors="replace").read().splitlines()
        return used


class Running:
    def __init__(self, name, title, process, started):
        self.name, self.title, self.process, self.started = name, title, process, started
        self.window = None
        self.mapped = None

    @property
    def pid(self):
        return self.process.pid

    def line(self, timeout=10):
        """The next line the program printed."""
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            raise RuntimeError(f"{self.name} printed nothing in {timeout} s")
        return self.process.stdout.readline()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Watcher:
    """The X server's notifications: top-level windows mapped, and the
    repaints of the windows it is asked to watch."""

    def __init__(self, desktop):
        # python-xlib does not read an entry for any display (the desktop's
        # cookie has family "wild"), so it gets the same cookie named for
        # this host and display.
        with open(desktop.authority, "rb") as authority:
            cookie = authority.read()[-16:]
        own = desktop.authority + "-xlib"
        with open(own, "wb") as authority:
            authority.write(struct.pack(">H", 256) + Desktop.field(socket.gethostname().encode()) +
                            Desktop.field(desktop.display.lstrip(":").encode()) +
                            Desktop.field(b"MIT-MAGIC-COOKIE-1") + Desktop.field(cookie))
        os.environ["XAUTHORITY"] = own
        self.connection = xdisplay.Display(desktop.display)
        self.root = self.connection.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.damage_query_version()
        self.damage_event = self.connection.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        self.name_atom = self.connection.intern_atom("_NET_WM_NAME")
        self.pid_atom = self.connection.intern_atom("_NET_WM_PID")
        self.connection.sync()
        self.damaged = {}  # window id -> [(time, x, y, width, height)]
        self.damages = {}
        # Each event is stamped the moment it is read, by a thread that does
        # nothing else; so an event stays on time while the main thread waits
        # for xdotool or Wine.
        self.arrived = []
        self.condition = threading.Condition()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        while True:
            try:
                event = self.connection.next_event()
            except Exception:  # the connection closed at the end
                return
            now = time.monotonic()
            with self.condition:
                self.arrived.append((now, event))
                self.condition.notify_all()

    def events(self, timeout):
        """The events read so far or within timeout seconds, each with the
        instant it was read."""
        with self.condition:
            if not self.arrived:
                self.condition.wait(max(0.0, timeout))
            out, self.arrived = self.arrived, []
        return out

    def title(self, window):
        try:
            name = window.get_full_text_property(self.name_atom) or window.get_wm_name()
            return name if isinstance(name, str) else None
        except Exception:  # gone already
            return None

    def pid(self, window):
        try:
            value = window.get_full_property(self.pid_atom, X.AnyPropertyType)
            return int(value.value[0]) if value else None
        except Exception:
            return None

    def handle(self, now, event, waiting):
        if event.type == X.MapNotify and waiting:
            title = self.title(event.window)
            candidates = [r for r in waiting if r.title == title]
            if len(candidates) > 1:
                pid = self.pid(event.window)
                candidates = [r for r in candidates if r.pid == pid] or candidates[:1]
            if candidates:
                running = candidates[0]
                running.window, running.mapped = event.window, now
                waiting.remove(running)
        elif event.type == self.damage_event:
            area = event.area
            self.damaged.setdefault(event.drawable.id, []).append((now, area.x, area.y, area.width, area.height))

    def wait_mapped(self, programs, timeout=60):
        waiting = [r for r in programs if r.window is None]
        deadline = time.monotonic() + timeout
        while waiting and time.monotonic() < deadline:
            for now, event in self.events(deadline - time.monotonic()):
                self.handle(now, event, waiting)
            for running in waiting:
                if running.process.poll() is not None:
                    raise RuntimeError(f"{running.name} ended with status {running.process.returncode} "
                                       "before its window was mapped")
        if waiting:
            raise RuntimeError("no window mapped for " + ", ".join(r.name for r in waiting))

    def pump(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for now, event in self.events(deadline - time.monotonic()):
                self.handle(now, event, [])

    def watch_repaints(self, window):
        self.damages[window.id] = window.damage_create(damage.DamageReportRawRectangles)
        self.connection.sync()

    def redirect(self):
        """Every window drawn off screen, so that a window under another is
        still painted and its repaints still reported."""
        self.connection.composite_query_version()
        self.root.composite_redirect_subwindows(composite.RedirectAutomatic)
        self.connection.sync()

    def sleep_until(self, instant):
        self.pump(instant - time.monotonic())


def summary(values):
    values = sorted(values)
    return {"median": statistics.median(values), "min": values[0], "max": values[-1], "runs": values}


# -- start-up --------------------------------------------------------------

def measure_startup(programs, watcher, names, runs, warmups):
    """Time from exec to the main window mapped; the programs take turns,
    in a new random order each round, one at a time."""
    times = {name: [] for name in names}
    for round_number in range(warmups + runs):
        order = list(names)
        random.shuffle(order)
        for name in order:
            running = programs.start(name)
            watcher.wait_mapped([running])
            if round_number >= warmups:
                times[name].append((running.mapped - running.started) * 1000)
            running.stop()
            watcher.pump(0.15)
    return {name: summary(values) for name, values in times.items()}


# -- memory ----------------------------------------------------------------

def memory_of(pid):
    """(PSS, USS) in KiB; USS is what no other process shares."""
    pss = None
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Pss:"):
                pss = int(line.split()[1])
    uss = 0
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                uss += int(line.split()[1])
    return pss, uss


def measure_memory(programs, watcher, names, runs):
    """All the programs at once; each sampled 2 s after its window appeared."""
    found = {name: {"pss": [], "uss": []} for name in names}
    for _ in range(runs):
        group = [programs.start(name) for name in names]
        watcher.wait_mapped(group)
        for running in sorted(group, key=lambda r: r.mapped):
            watcher.sleep_until(running.mapped + 2.0)
            pss, uss = memory_of(running.pid)
            found[running.name]["pss"].append(pss)
            found[running.name]["uss"].append(uss)
        for running in group:
            running.stop()
        watcher.pump(0.3)
    return {name: {kind: summary(values) for kind, values in kinds.items()} for name, kinds in found.items()}


# -- idle, counting and tick truth ------------------------------------------

def activity_of(pid):
    """For each thread: CPU time (utime+stime in ms, and the scheduler's own
    nanosecond count in ms) and context switches."""
    ticks = os.sysconf("SC_CLK_TCK")
    threads = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            cpu = int(fields[11]) + int(fields[12])  # utime, stime (fields 14 and 15)
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                exact = int(schedstat.read().split()[0])
            switches = 0
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                        switches += int(line.split()[1])
        except FileNotFoundError:  # a thread that ended meanwhile
            continue
        threads[task] = (cpu * 1000 / ticks, exact / 1e6, switches)
    return threads


def difference(before, after):
    """What the threads did between two samples, summed. A thread that ended
    in between counts nothing (a worker of Qt's thread pool ends after 30 s
    idle; subtracting its whole life would make the sum negative), one that
    began counts all it did."""
    total = [0, 0, 0]
    for task, now in after.items():
        then = before.get(task, (0, 0, 0))
        for i in range(3):
            total[i] += now[i] - then[i]
    return tuple(total)


def sample(group):
    return {id(r): activity_of(r.pid) for r in group}


def bursts(events, rect, after, gap=0.03, slack=4):
    """The instants of the repaints inside rect (give or take `slack`
    pixels) after `after`: damage reports closer than `gap` to the one before
    belong to one repaint. A repaint of more (the whole window) is not one of
    this part."""
    left, top, width, height = rect
    out = []
    last = None
    for now, x, y, w, h in events:
        if now < after or x < left - slack or y < top - slack or x + w > left + width + slack or \
                y + h > top + height + slack:
            continue
        if last is None or now - last > gap:
            out.append(now)
        last = now
    return out


def tick_figures(events, display, button, clicked, count=60):
    """From the repaints: the start (the start button's first repaint after
    the click was sent: press and release come within a millisecond, and the
    countdown starts on the release), and the ticks against it."""
    label = bursts(events, display, clicked)
    presses = bursts(events, button, clicked)
    if not presses or len(label) < count:
        return None
    start = presses[0]
    label = [t for t in label if t > start]
    if len(label) < count:
        return None
    instants = label[:count]
    intervals = [b - a for a, b in zip([start] + instants, instants)]
    offsets = [(t - start - k) * 1000 for k, t in enumerate(instants, 1)]
    return {"first": (instants[0] - start) * 1000, "drift": offsets[-1],
            "worst": max(abs(i - 1) for i in intervals) * 1000, "mean": statistics.mean(offsets)}


def floor_places(running):
    """Where the counting floor's display, hours field and start button are:
    it prints "display X Y W H hours X Y W H start X Y W H" once shown."""
    words = running.line().split()
    rects = {words[i]: tuple(int(v) for v in words[i + 1:i + 5]) for i in range(0, len(words), 5)}
    hours, start = rects["hours"], rects["start"]
    # The same points of the field and the button as in the program's window.
    return {"display": rects["display"], "button": start,
            "hours": (hours[0] + QT_HOURS[0] - CONTROLS["SpinEdit1"].left,
                      hours[1] + QT_HOURS[1] - CONTROLS["SpinEdit1"].top),
            "start": (start[0] + QT_START[0] - CONTROLS["Button1"].left,
                      start[1] + QT_START[1] - CONTROLS["Button1"].top)}


def start_linux_countdown(desktop, running, hours=QT_HOURS, start=QT_START):
    """A one-hour countdown, typed and clicked with real input."""
    window = running.window.id
    desktop.run("xdotool", "windowraise", str(window))
    x, y, _, _ = desktop.geometry(window)
    desktop.click(x + hours[0], y + hours[1])
    desktop.keys("ctrl+a")
    desktop.type("1")
    # The pointer onto the button first, so that its hover repaint is over
    # before the click.
    desktop.run("xdotool", "mousemove", "--sync", str(x + start[0]), str(y + start[1]))
    time.sleep(0.2)
    before = time.monotonic()
    desktop.run("xdotool", "click", "1")
    return before


def measure_activity(programs, watcher, runs):
    """`runs` of each program at once in one display: idle for 10 s, then a
    countdown started in every Velmora and 10 s of counting beside the
    floors' 1 s timers, then on to 60 ticks of each."""
    watcher.redirect()
    kinds = [("velmora", ()), ("floor-qt-controls", ()), ("floor-qt-controls-count", ("--count",)),
             ("floor-qt-minimal-count", ("--count",)), ("Velmora.exe", ()), ("floor-win32.exe", ()),
             ("floor-win32.exe-count", ("count",))]
    # Counted down like the program: a countdown started by the same input,
    # its ticks seen in the same repaints.
    started_like_velmora = ("velmora", "floor-qt-controls-count")
    group = []
    for _ in range(runs):
        for kind, arguments in kinds:
            running = programs.start(kind.replace("-count", ""), *arguments,
                                     output=kind == "floor-qt-controls-count")
            running.kind = kind
            group.append(running)
    watcher.wait_mapped(group, timeout=120)
    places = {"velmora": {"display": QT_DISPLAY, "button": QT_BUTTON, "hours": QT_HOURS, "start": QT_START}}
    for running in group:
        if running.kind == "floor-qt-controls-count":
            found = floor_places(running)
            if places.setdefault(running.kind, found) != found:
                raise RuntimeError(f"the counting floor's controls moved between instances: {found}")
        if running.kind in started_like_velmora + ("Velmora.exe",):
            watcher.watch_repaints(running.window)
    watcher.pump(3.0)  # whatever a start leaves to do afterwards

    before = sample(group)
    watcher.pump(10.0)
    idle = {id(r): d for r, d in ((r, difference(before[id(r)], activity_of(r.pid))) for r in group)}

    clicked = {}
    # The floors first, so the pointer is left on a Velmora's start button as
    # it was before the floor counted: left a few pixels away, over the Wine
    # windows, Velmora.exe's start button was seen repainting only together
    # with another button, and its start was missed.
    for running in sorted(group, key=lambda r: r.kind == "velmora"):
        if running.kind in started_like_velmora:
            where = places[running.kind]
            clicked[id(running)] = start_linux_countdown(programs.desktop, running, where["hours"], where["start"])
            watcher.pump(0.05)
    wine_clicked = time.monotonic()
    wine_display, wine_button, started = programs.drive_wine()
    if started != runs:
        raise RuntimeError(f"a countdown started in {started} of {runs} Velmora.exe windows")
    for running in group:
        if running.kind == "Velmora.exe":
            clicked[id(running)] = wine_clicked
    # Then the pointer away from every window, as a user's hand leaves the
    # button: Wine does not see the Linux windows over its own, so a pointer
    # left on their start buttons is over Velmora.exe's start button too,
    # and Wine polls a hovered button's pointer every 400 ms (about 13
    # context switches each), which the minimal window's plain label does
    # not pay and which has nothing to do with counting.
    # The screen's bottom left corner: the floors without a place of their
    # own sit at the top left, the Velmoras in the middle, the tray top right.
    _, height = programs.desktop.run("xdotool", "getdisplaygeometry").split()
    programs.desktop.run("xdotool", "mousemove", "--sync", "0", str(int(height) - 1))
    watcher.pump(1.0)
    counting_from = time.monotonic()
    before = sample(group)
    watcher.pump(10.0)
    counting = {id(r): difference(before[id(r)], activity_of(r.pid)) for r in group}
    watcher.sleep_until(max(clicked.values()) + 62.0)
    log(f"bench: counting measured from {counting_from - max(clicked.values()):.1f} s after the last start")

    results = {"idle": {}, "counting": {}}
    for phase, data, members in [("idle", idle, ("velmora", "floor-qt-controls", "floor-qt-minimal-count",
                                                 "Velmora.exe", "floor-win32.exe")),
                                 ("counting", counting, ("velmora", "floor-qt-controls-count",
                                                         "floor-qt-minimal-count", "Velmora.exe",
                                                         "floor-win32.exe-count"))]:
        for kind in members:
            values = [data[id(r)] for r in group if r.kind == kind]
            results[phase][kind] = {"cpu_ms": summary([v[0] for v in values]),
                                    "cpu_exact_ms": summary([v[1] for v in values]),
                                    "switches": summary([v[2] for v in values])}
    ticks = {}
    watched = [(kind, places[kind]["display"], places[kind]["button"]) for kind in started_like_velmora]
    for kind, display, button in watched + [("Velmora.exe", wine_display, wine_button)]:
        figures = []
        for running in group:
            if running.kind != kind:
                continue
            events = watcher.damaged.get(running.window.id, [])
            found = tick_figures(events, display, button, clicked[id(running)])
            if found is None or os.environ.get("VELMORA_BENCH_DUMP"):
                if os.environ.get("VELMORA_BENCH_DUMP"):
                    with open(os.environ["VELMORA_BENCH_DUMP"] + f".{kind}.{len(figures)}", "w") as dump:
                        json.dump({"clicked": clicked[id(running)], "display": display, "button": button,
                                   "events": events}, dump)
            if found is None:
                raise RuntimeError(f"{kind}: 60 ticks were not seen in its repaints ({len(events)} reports)")
            figures.append(found)
        ticks[kind] = {key: summary([f[key] for f in figures]) for key in ("first", "drift", "worst", "mean")}
    for running in group:
        running.stop()
    return results, ticks


# -- files -----------------------------------------------------------------

def stripped_size(path, strip):
    out = os.path.join(tempfile.mkdtemp(prefix="velmora-bench-strip-"), os.path.basename(path))
    subprocess.run([strip, "--strip-all", "-o", out, path], check=True)
    size = os.path.getsize(out)
    shutil.rmtree(os.path.dirname(out))
    return size


def measure_sizes(programs):
    sizes = {}
    for name, path in programs.paths.items():
        strip = "x86_64-w64-mingw32-strip" if name.endswith(".exe") else "strip"
        sizes[name] = stripped_size(path, strip)
    return sizes


def machine():
    def output(*argv):
        try:
            return subprocess.run(argv, capture_output=True, text=True, timeout=30).stdout.strip()
        except OSError:
            return "not found"
    model = "unknown"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/etc/debian_version") as version:
        debian = version.read().strip()
    return {"cores": os.cpu_count(), "CPU": model, "Debian": debian, "kernel": os.uname().release,
            "Qt": output("dpkg-query", "-W", "-f=${Version}", "libqt6core6"),
            "Wine": output("wine", "--version"), "Xvfb": output("dpkg-query", "-W", "-f=${Version}", "xvfb")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--builds", required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--warmups", type=int, default=2)
    parser.add_argument("--out", required=True)
    parser.add_argument("--only", default="startup,memory,counting,size")
    arguments = parser.parse_args()
    only = set(arguments.only.split(","))

    work = tempfile.mkdtemp(prefix="velmora-bench-")
    desktop = None
    results = {"runs": arguments.runs, "warmups": arguments.warmups, "machine": machine()}
    try:
        desktop = Desktop(work, with_tray=True)
        programs = Programs(os.path.abspath(arguments.builds), work, desktop)
        watcher = Watcher(desktop)
        log("bench: preparing the Wine prefix")
        programs.prepare_wine()
        if "size" in only:
            results["size"] = measure_sizes(programs)
        if "startup" in only:
            log("bench: start-up")
            results["startup"] = measure_startup(
                programs, watcher, ["velmora", "floor-qt-minimal", "floor-qt-controls", "Velmora.exe",
                                    "floor-win32.exe"], arguments.runs, arguments.warmups)
        if "memory" in only:
            log("bench: memory")
            results["memory"] = measure_memory(
                programs, watcher, ["velmora", "floor-qt-minimal", "floor-qt-controls", "Velmora.exe",
                                    "floor-win32.exe"], arguments.runs)
        if "counting" in only:
            log("bench: idle, counting and tick truth (about 90 s)")
            results["activity"], results["ticks"] = measure_activity(programs, watcher, arguments.runs)
        used = programs.power_actions()
        results["power_actions"] = used
        if used:
            raise RuntimeError("a power tool was started: " + "; ".join(used))
    finally:
        if desktop is not None:
            if programs.wine_env:
                subprocess.run(["wineserver", "-k"], env=programs.wine_env, stderr=subprocess.DEVNULL)
            desktop.close()
        shutil.rmtree(work, ignore_errors=True)
    with open(arguments.out, "w") as out:
        json.dump(results, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
