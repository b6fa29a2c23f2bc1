#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""End-to-end test of the Linux program in a virtual X display.

Runs the real program under Xvfb, with trayer as the notification area, a
private HOME, and a PATH holding only fake systemctl, loginctl, shutdown,
xdg-open and gio that append their arguments to a log. Drives it with real
XTEST input from xdotool. No power action can run: the program finds its
tools on PATH and PATH has nothing but the fakes.

usage: desktop_e2e.py PROGRAM SCREENSHOT
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.desktop import (MENU_ABOUT, MENU_EXIT, MENU_HIDE, SESSION, Desktop, Program, exec_program,  # noqa: E402
                             read_entry)
from support.velmora_test import ADDRESS, check, finish, scratch, wait_for  # noqa: E402

PROGRAM = SCREENSHOT = None  # from the command line
HIGHLIGHT = (0xA8, 0x75, 0xE0)  # the style's Highlight colour
# _MOTIF_WM_HINTS: what the window manager may do, and what it draws.
MWM_FUNC_RESIZE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 0x2, 0x8, 0x10, 0x20
MWM_DECOR_RESIZEH, MWM_DECOR_TITLE, MWM_DECOR_MENU, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 0x4, 0x8, 0x10, 0x20, 0x40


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
        program.click_into("SpinEdit1")
        time.sleep(0.3)
        unfocused = program.pixels("Button1")
        desktop.keys("shift+Tab")
        time.sleep(0.3)
        focused = program.pixels("Button1")
        check(bool(focused) and focused != unfocused, "the focused start button looks different")
        check(HIGHLIGHT in focused and HIGHLIGHT not in unfocused, "its focus ring is in the Highlight colour")
        desktop.keys("Tab")

        for index, expected, name in [(0, "systemctl poweroff", "shut down"),
                                      (1, f"loginctl terminate-session -- {SESSION}", "log off"),
                                      (2, "systemctl reboot", "restart")]:
            program.set_seconds(2)
            program.choose_action(index)
            program.expect_launch(program.lines(), expected, 3, name)
            program.press("Button1")  # "结束" back to "开始"

        # Stop, then start again: the fields count afresh, the first countdown is gone.
        program.choose_action(0)
        program.set_seconds(4)
        before = program.lines()
        first = program.press_enter_in_seconds()
        time.sleep(1.2)
        program.press("Button1")
        program.set_seconds(1)
        program.expect_launch(before, "systemctl poweroff", 2, "restarted countdown")
        time.sleep(max(0.0, first + 5.5 - time.monotonic()))
        check(program.lines() == before + ["systemctl poweroff"], "the stopped countdown launched nothing")
        program.press("Button1")

        # Hidden with the button while counting: the tick still launches.
        before = program.lines()
        program.set_seconds(2)
        program.press_enter_in_seconds()
        program.press("Button_SYSICO")
        check(wait_for(lambda: not program.shown(), 5), "the tray button hides the window")
        check(wait_for(lambda: len(program.lines()) > len(before), 10) and
              program.lines() == before + ["systemctl poweroff"], "the countdown launched while hidden")
        desktop.click(*program.tray_icon(), repeat=2)
        check(wait_for(program.shown, 5), "a double click on the tray icon shows the window")
        check(motif_hints(desktop, program.window) == hints, "shown again, the window keeps its Motif hints")
        program.press("Button1")

        program.tray_menu(MENU_HIDE)
        check(wait_for(lambda: not program.shown(), 5), "the tray menu's hide item hides the window")
        desktop.click(*program.tray_icon(), button=2, repeat=2)
        check(wait_for(program.shown, 5), "a middle-button double click shows the window")

        before = program.lines()
        program.press("Button3")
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
        ("the seconds field", lambda: program.click_into("SpinEdit3"), True),
        ("the seconds field", lambda: None, False),
        ("the hours field", lambda: program.click_into("SpinEdit1"), True),
        ("the minutes field", lambda: program.click_into("SpinEdit2"), False),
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
    program.press("Button1")
    check(wait_for(lambda: not program.counting(), 5), "stopped with a click")
    program.click_into("SpinEdit3")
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
        program.press("Button_SYSICO")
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
    with scratch("velmora-e2e-") as workdir:
        home = os.path.join(workdir, "home")
        desktop_dir = os.path.join(home, "My Desktop")
        os.makedirs(desktop_dir)
        os.makedirs(os.path.join(home, ".config"))
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as dirs:
            dirs.write('XDG_DESKTOP_DIR="$HOME/My Desktop"\n')
        first_start(workdir, home, desktop_dir)
        second_start(workdir, home, desktop_dir)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
