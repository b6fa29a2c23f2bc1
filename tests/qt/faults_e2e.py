#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fault tests of the Linux program in a virtual X display.

The real program, started with a private HOME and only fake desktop tools on
PATH (no power action can run), under each fault the fault table names:
links planted at the desktop entry and the icon copy, an unusable desktop
folder, a FIFO at the user directories file, a tray host that appears late
and restarts (and ends while the window is hidden in it), twelve starts at once,
SIGTERM while counting, SIGSTOP and SIGCONT while counting, and no fonts.
For each: it does not crash or hang, and claims nothing it did not do.

usage: faults_e2e.py PROGRAM
"""
import os
import signal
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.desktop import Desktop, Program, exec_program, read_entry  # noqa: E402
from support.velmora_test import TITLE, check, finish, scratch, wait_for  # noqa: E402

PROGRAM = None  # from the command line
NOBODY = 65534


def make_home(base, name, desktop=True):
    """A HOME whose user directories put the desktop at $HOME/Desktop."""
    home = os.path.join(base, name)
    os.makedirs(os.path.join(home, ".config"))
    with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as dirs:
        dirs.write('XDG_DESKTOP_DIR="$HOME/Desktop"\n')
    if desktop:
        os.makedirs(os.path.join(home, "Desktop"))
    return home


def wrapper(base, name, command):
    """A script that starts the program through `command` (a list of words
    put before it), for the runs that need a changed environment or user."""
    path = os.path.join(base, name)
    with open(path, "w") as script:
        script.write("#!/bin/sh\nexec " + " ".join(f"'{word}'" for word in command + [PROGRAM]) + ' "$@"\n')
    os.chmod(path, 0o755)
    return path


def kind(path):
    try:
        mode = os.lstat(path).st_mode
    except FileNotFoundError:
        return "nothing"
    if stat.S_ISLNK(mode):
        return "link"
    if stat.S_ISDIR(mode):
        return "folder"
    return f"file {stat.S_IMODE(mode):04o}"


def read(path):
    with open(path, "rb") as file:
        return file.read()


def terminate(program, what):
    """Ends the program with SIGTERM, as a session's end would."""
    program.process.send_signal(signal.SIGTERM)
    try:
        code = program.process.wait(10)
    except subprocess.TimeoutExpired:
        code = None
    if not check(code == -signal.SIGTERM, f"{what}: SIGTERM ends the program (status {code})") and code is not None:
        print(program.process.stderr.read().decode(errors="replace")[-2000:], flush=True)


def fresh_desktop(work):
    """A virtual display without a tray host that answers and shows no window
    yet. On a machine where many tests start X servers, a display number can
    end up shared by two of them, and the clients reach the other one: such a
    display is given up for a new one."""
    for attempt in range(5):
        desktop = Desktop(work, with_tray=False)
        answers = wait_for(lambda: desktop.run("xdotool", "getdisplaygeometry", check_result=False).strip(), 5)
        if answers and desktop.xvfb.poll() is None and not desktop.search("--name", "."):
            return desktop
        print(f"       display {desktop.display} is not ours alone (attempt {attempt + 1}); starting another", flush=True)
        desktop.close()
    raise RuntimeError("no display of our own")


def start(desktop, work, program, home):
    """The program, started as the end-to-end test starts it; when its window
    does not come, what it said and whether it still runs are shown."""
    try:
        return Program(desktop, work, program, home)
    except RuntimeError:
        process = desktop.processes[-1]
        os.set_blocking(process.stderr.fileno(), False)
        said = process.stderr.read() or b""
        print(f"       the program's status: {process.poll()}; its last words: {said.decode(errors='replace')[-2000:]}",
              flush=True)
        raise


def start_countdown(program, seconds):
    program.set_seconds(seconds)
    return program.press_enter_in_seconds()


def planted_links(base):
    """Each start meets a link at the desktop entry and at the icon copy; afterwards
    both names hold regular files and no link's target has changed."""
    desktop = fresh_desktop(base)
    try:
        cases = [("a link to a file", "a dangling link"), ("a link to a folder", "a link to a folder"),
                 ("a dangling link", "a link to a file")]
        for number, (entry_case, icon_case) in enumerate(cases):
            work = os.path.join(base, f"links-{number}")
            home = make_home(work, "home")
            victims = os.path.join(work, "victims")
            os.makedirs(os.path.join(victims, "folder"))
            for name in ("entry-victim", "icon-victim"):
                with open(os.path.join(victims, name), "w") as file:
                    file.write("precious\n")
            entry = os.path.join(home, "Desktop", "Velmora.desktop")
            icon_folder = os.path.join(home, ".local", "share", "velmora")
            os.makedirs(icon_folder)
            icon = os.path.join(icon_folder, "velmora.png")
            for path, case, victim in [(entry, entry_case, "entry-victim"), (icon, icon_case, "icon-victim")]:
                target = {"a link to a file": victim, "a dangling link": "absent", "a link to a folder": "folder"}[case]
                os.symlink(os.path.join(victims, target), path)

            program = start(desktop, work, PROGRAM, home)
            what = f"desktop entry over {entry_case}, icon over {icon_case}"
            check(wait_for(lambda: kind(entry) == "file 0755" and kind(icon) == "file 0644", 5),
                  f"{what}: both names now hold regular files ({kind(entry)}, {kind(icon)})")
            check(exec_program(read_entry(entry).get("Exec", "")) == PROGRAM and read_entry(entry).get("Icon") == icon,
                  f"{what}: the entry starts the program with the copied icon")
            check(read(icon).startswith(b"\x89PNG"), f"{what}: the icon copy is the program's PNG")
            check(sorted(os.listdir(victims)) == ["entry-victim", "folder", "icon-victim"] and
                  read(os.path.join(victims, "entry-victim")) == b"precious\n" and
                  read(os.path.join(victims, "icon-victim")) == b"precious\n" and
                  not os.listdir(os.path.join(victims, "folder")),
                  f"{what}: no link's target was touched")
            check(os.listdir(os.path.dirname(entry)) == ["Velmora.desktop"] and os.listdir(icon_folder) == ["velmora.png"],
                  f"{what}: no temporary file is left")
            terminate(program, what)
    finally:
        desktop.close()


def unusable_desktop_folder(base):
    """The program starts and counts down as usual; nothing is written where
    it cannot be, and nothing is left behind."""
    desktop = fresh_desktop(base)
    try:
        for case in ["missing", "a file where the folder should be", "Velmora.desktop is a folder", "read-only"]:
            work = os.path.join(base, "desktop-" + case.split()[0].lower().replace(".", ""))
            home = make_home(work, "home", desktop=case not in ("missing", "a file where the folder should be"))
            folder = os.path.join(home, "Desktop")
            program_path = PROGRAM
            if case.startswith("a file"):
                with open(folder, "w") as file:
                    file.write("not a folder\n")
            elif case.startswith("Velmora.desktop"):
                os.mkdir(os.path.join(folder, "Velmora.desktop"))
            elif case == "read-only":
                os.chmod(folder, 0o555)
                if os.geteuid() == 0:
                    # Root writes into any folder: the program runs as nobody,
                    # who may read its HOME but write nowhere in it.
                    for path in (base, work, home):
                        os.chmod(path, 0o755)
                    with open(os.path.join(work, "tools.log"), "w"):
                        pass
                    os.chmod(os.path.join(work, "tools.log"), 0o666)
                    program_path = wrapper(work, "as-nobody", ["/usr/bin/setpriv", f"--reuid={NOBODY}",
                                                               f"--regid={NOBODY}", "--clear-groups", "--"])
            before = sorted(os.listdir(folder)) if os.path.isdir(folder) else None

            program = start(desktop, work, program_path, home)
            time.sleep(0.5)  # the entry is written before the window shows; let gio have its turn
            after = sorted(os.listdir(folder)) if os.path.isdir(folder) else None
            check(after == before and kind(folder) == ("nothing" if case == "missing" else
                                                       "file 0644" if case.startswith("a file") else "folder"),
                  f"desktop folder {case}: nothing written there ({after})")
            check(not program.lines(), f"desktop folder {case}: no entry, so nothing marked trusted")
            before_launch = program.lines()
            start_countdown(program, 1)
            check(wait_for(lambda: program.lines() == before_launch + ["systemctl poweroff"], 10),
                  f"desktop folder {case}: the countdown still runs and launches")
            terminate(program, f"desktop folder {case}")
    finally:
        desktop.close()


def docked(desktop):
    """Whether a window of the program sits inside the tray host's panel."""
    panels = desktop.search("--name", "^panel$")
    return bool(panels) and '("velmora" ' in desktop.run("xwininfo", "-tree", "-id", str(panels[0]),
                                                         check_result=False)


def late_and_restarting_tray_host(base):
    """Started with no tray host, the icon docks when one appears, and again
    when it is restarted; hiding to it works after the restart, and the
    window comes back when the tray host ends while the window is hidden."""
    work = os.path.join(base, "tray")
    home = make_home(work, "home")
    desktop = fresh_desktop(work)
    try:
        program = start(desktop, work, PROGRAM, home)
        check(not desktop.search("--name", "^panel$"), "no tray host at start: the program runs")
        desktop.start_tray(os.path.join(work, "trayer.log"))
        check(wait_for(lambda: docked(desktop), 10), "a tray host appearing later gets the icon")
        tray = desktop.processes[-1]
        tray.terminate()
        tray.wait(5)
        check(wait_for(lambda: not desktop.search("--name", "^panel$"), 5) and program.process.poll() is None,
              "the tray host gone, the program runs on")
        desktop.start_tray(os.path.join(work, "trayer.log"))
        check(wait_for(lambda: docked(desktop), 10), "the restarted tray host gets the icon again")
        program.press("Button_SYSICO")
        check(wait_for(lambda: not program.shown(), 5), "after the restart the tray button hides the window")
        desktop.click(*program.tray_icon(), repeat=2)
        check(wait_for(program.shown, 5), "and a double click on the icon shows it")
        # Gone while the window is hidden in it: nothing else would reach the window.
        program.press("Button_SYSICO")
        check(wait_for(lambda: not program.shown(), 5), "hidden to the tray once more")
        tray = desktop.processes[-1]
        tray.terminate()
        tray.wait(5)
        check(wait_for(program.shown, 10), "the tray host gone while the window is hidden in it: the window comes back")
        desktop.start_tray(os.path.join(work, "trayer.log"))
        check(wait_for(lambda: docked(desktop), 10) and program.shown(),
              "a new tray host gets the icon, and the window stays until the user hides it")
        terminate(program, "tray host restarted")
    finally:
        desktop.close()


def fifo_at_user_dirs(base):
    """A FIFO where the user directories file should be: the start does not
    wait for a writer that never comes, and the entry goes to ~/Desktop."""
    work = os.path.join(base, "fifo")
    home = make_home(work, "home")
    user_dirs = os.path.join(home, ".config", "user-dirs.dirs")
    os.remove(user_dirs)
    os.mkfifo(user_dirs)
    desktop = fresh_desktop(work)
    try:
        program = start(desktop, work, PROGRAM, home)
        entry = os.path.join(home, "Desktop", "Velmora.desktop")
        check(kind(entry) == "file 0755", f"a FIFO at user-dirs.dirs: the window comes, the entry is in ~/Desktop ({kind(entry)})")
        terminate(program, "a FIFO at user-dirs.dirs")
    finally:
        # A start still blocked on the FIFO is let go, so that it can be ended.
        try:
            os.close(os.open(user_dirs, os.O_WRONLY | os.O_NONBLOCK))
        except OSError:
            pass
        desktop.close()


def twelve_at_once(base):
    """Twelve starts at the same moment with one HOME: twelve windows, one
    entry, no temporary file left, and all of them end on SIGTERM."""
    work = os.path.join(base, "twelve")
    home = make_home(work, "home")
    desktop = fresh_desktop(work)
    try:
        # The first start lays out the fake tools; the others start beside it.
        first = start(desktop, work, PROGRAM, home)
        env = {"DISPLAY": desktop.display, "XAUTHORITY": desktop.authority, "HOME": home,
               "PATH": os.path.join(work, "fake-bin"), "XDG_RUNTIME_DIR": os.path.join(work, "runtime")}
        others = [subprocess.Popen([PROGRAM], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                  for _ in range(11)]
        desktop.processes.extend(others)
        windows = wait_for(lambda: len([w for w in desktop.search("--name", "^" + TITLE + "$")
                                        if desktop.viewable(w)]) >= 12, 30)
        check(windows, "twelve windows appear")
        folder = os.path.join(home, "Desktop")
        entry = os.path.join(folder, "Velmora.desktop")
        check(os.listdir(folder) == ["Velmora.desktop"] and kind(entry) == "file 0755" and
              exec_program(read_entry(entry).get("Exec", "")) == PROGRAM,
              f"one whole desktop entry, no temporary file ({os.listdir(folder)})")
        check(os.listdir(os.path.join(home, ".local", "share", "velmora")) == ["velmora.png"], "one icon copy")
        for process in others:
            process.send_signal(signal.SIGTERM)
        codes = [process.wait(10) for process in others]
        check(codes == [-signal.SIGTERM] * 11, f"the other eleven end on SIGTERM ({codes})")
        terminate(first, "twelve at once")
    finally:
        desktop.close()


def signals_while_counting(base):
    """SIGTERM while counting: no action, nothing left. SIGSTOP then SIGCONT:
    the countdown counts ticks, so the action comes later by about the time
    it was stopped."""
    work = os.path.join(base, "signals")
    home = make_home(work, "home")
    desktop = fresh_desktop(work)
    try:
        program = start(desktop, work, PROGRAM, home)
        before = program.lines()
        started = start_countdown(program, 2)
        time.sleep(0.5)
        terminate(program, "SIGTERM while counting")
        time.sleep(max(0.0, started + 3.5 - time.monotonic()))
        check(program.lines() == before, "SIGTERM while counting: no action")
        check(os.listdir(os.path.join(home, "Desktop")) == ["Velmora.desktop"],
              "SIGTERM while counting: nothing left beside the entry")

        program = start(desktop, work, PROGRAM, home)
        before = program.lines()
        started = start_countdown(program, 2)
        program.process.send_signal(signal.SIGSTOP)
        stopped = time.monotonic()
        time.sleep(3)
        check(program.lines() == before, "stopped while counting: nothing launched while stopped")
        program.process.send_signal(signal.SIGCONT)
        resumed = time.monotonic()
        launched = wait_for(lambda: len(program.lines()) > len(before), 10)
        at = time.monotonic()
        check(launched and program.lines() == before + ["systemctl poweroff"],
              "continued: the action follows, once")
        print(f"       a 2 s countdown stopped for {resumed - stopped:.1f} s launched "
              f"{at - started:.1f} s after it was started", flush=True)
        terminate(program, "stopped and continued")
    finally:
        desktop.close()


def refused_power_action(base):
    """A fallback tool that refuses (as polkit makes systemctl refuse) is
    told in a box of the program's own, and the program goes on."""
    work = os.path.join(base, "refused")
    home = make_home(work, "home")
    desktop = fresh_desktop(work)
    try:
        program = Program(desktop, work, PROGRAM, home, answers={
            "systemctl": "echo 'Call to PowerOff failed: Permission denied' >&2; exit 1"})
        before = program.lines()
        start_countdown(program, 1)
        boxes = wait_for(lambda: [w for w in desktop.search("--name", "^Velmora$") if desktop.viewable(w)], 10)
        check(program.lines()[len(before):] == ["systemctl poweroff"], "refused: the tool ran once")
        check(bool(boxes), "refused: a box of the program's says the action did not happen")
        check(program.process.poll() is None, "refused: the program goes on")
        if boxes:
            desktop.run("xdotool", "windowactivate", "--sync", str(boxes[0]), check_result=False)
            desktop.keys("Return")
            check(wait_for(lambda: not [w for w in desktop.search("--name", "^Velmora$") if desktop.viewable(w)], 10),
                  "refused: Enter closes the box")
        terminate(program, "refused")
    finally:
        desktop.close()


def no_fonts(base):
    """With fontconfig finding no font at all the window still comes up,
    counts down and launches."""
    work = os.path.join(base, "fonts")
    home = make_home(work, "home")
    config = os.path.join(work, "fonts.conf")
    with open(config, "w") as file:
        file.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                   f'<fontconfig><cachedir>{work}/font-cache</cachedir></fontconfig>\n')
    desktop = fresh_desktop(work)
    try:
        program = start(desktop, work, wrapper(work, "no-fonts", ["/usr/bin/env", f"FONTCONFIG_FILE={config}"]), home)
        before = program.lines()
        start_countdown(program, 1)
        check(wait_for(lambda: program.lines()[len(before):] == ["systemctl poweroff"], 10),
              "no fonts: the window counts down and launches")
        terminate(program, "no fonts")
    finally:
        desktop.close()


def main():
    global PROGRAM
    PROGRAM = os.path.abspath(sys.argv[1])
    with scratch("velmora-faults-") as base:
        for scenario in (planted_links, unusable_desktop_folder, fifo_at_user_dirs, late_and_restarting_tray_host,
                         twelve_at_once, signals_while_counting, refused_power_action, no_fonts):
            print(f"== {scenario.__name__}", flush=True)
            try:
                scenario(base)
            except Exception as error:  # one broken scenario must not hide the others
                check(False, f"{scenario.__name__}: {error!r}")
    return finish()


if __name__ == "__main__":
    sys.exit(main())
