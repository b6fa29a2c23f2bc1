#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader gets from the Linux program, read over AT-SPI.

Starts a private session bus and the accessibility bus on it (at-spi2-core's
bus launcher, which brings the registry), runs the real program in its own
Xvfb with accessibility on, a private HOME and only fake desktop tools on
PATH, and reads its tree the way a screen reader does, with pyatspi: names,
roles, value ranges and states; then starts and stops a countdown through the
accessible action of 开始 and listens for the change events, and switches the
pages with Ctrl+Tab. Prints the tree it read. No power action can run: PATH
holds nothing but recording fakes.

usage: desktop_accessibility.py PROGRAM
"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.desktop import AccessibleSession  # noqa: E402
from support.velmora_test import TITLE, accessible_application, check, finish, read_lines, wait_for  # noqa: E402

VERSION = "1.0.20140808"


class Node:
    """One accessible object as a screen reader reads it."""

    def __init__(self, pyatspi, accessible, parent=None):
        self.accessible = accessible
        self.parent = parent
        self.role = accessible.getRoleName()
        self.name = accessible.name or ""
        self.states = {pyatspi.stateToString(s) for s in accessible.getState().getStates()}
        self.value = None
        self.text = None
        try:
            value = accessible.queryValue()
            self.value = (value.currentValue, value.minimumValue, value.maximumValue)
        except NotImplementedError:
            pass
        try:
            text = accessible.queryText()
            self.text = text.getText(0, -1)
        except NotImplementedError:
            pass
        self.children = [Node(pyatspi, accessible.getChildAtIndex(i), self) for i in range(accessible.childCount)]

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, role, name=None):
        return [n for n in self.walk() if n.role == role and (name is None or n.name == name)]

    def describe(self, depth=0):
        shown = sorted(self.states & {"focusable", "showing", "selectable", "selected", "checked", "focused"})
        line = "  " * depth + f"{self.role} {self.name!r}"
        if self.value is not None:
            line += " value=%g range=%g..%g" % self.value
        if self.text is not None and self.text != self.name:
            line += f" text={self.text!r}"
        if shown:
            line += " [" + ",".join(shown) + "]"
        return "\n".join([line] + [child.describe(depth + 1) for child in self.children])


def press(pyatspi, node, action_name="press"):
    actions = node.accessible.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    names_lower = [n.lower() for n in names]
    if not check(action_name in names_lower, f"{node.role} {node.name!r} offers the action {action_name!r} ({names})"):
        return
    actions.doAction(names_lower.index(action_name))


def read_tree(session):
    # The bus addresses must be in the environment before the library loads.
    os.environ.update({k: session.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")})
    import pyatspi
    from gi.repository import GLib

    app = wait_for(lambda: accessible_application(pyatspi), 20, interval=0.2)
    if not check(app is not None, "the program's window is on the accessibility bus"):
        return False
    tree = Node(pyatspi, app)
    print("--- the accessible tree\n" + tree.describe() + "\n---", flush=True)

    check(tree.role == "application" and tree.name == "Velmora", f"the application is named Velmora ({tree.name!r})")
    windows = [n for n in tree.children if n.name == TITLE]
    check(len(windows) == 1 and windows[0].role in ("frame", "dialog", "window") and "showing" in windows[0].states,
          f"the main window is a window named {TITLE} ({[(n.role, n.name) for n in windows]})")

    fields = tree.find("spin button")
    check([(n.name, n.value) for n in fields] == [("小时", (0, 0, 9999)), ("分钟", (0, 0, 60)), ("秒", (60, 0, 60))],
          "the time fields are named 小时, 分钟, 秒 and report value and range 0..9999, 0..60, 0..60 "
          f"({[(n.name, n.value) for n in fields]})")
    check([n.text for n in fields] == ["0", "0", "60"], "the fields still show their designed text")
    combos = tree.find("combo box")
    check([n.name for n in combos] == ["操作"], f"the list is named 操作 ({[n.name for n in combos]})")
    check(len(combos) == 1 and [c.name for c in combos[0].walk() if c.role == "list item"] ==
          ["关闭计算机", "注销计算机", "重启计算机"], "the list offers the three actions")
    check(len(combos) == 1 and combos[0].text == "关闭计算机", "the closed list's text is its action "
          f"({[c.text for c in combos]})")
    check(not [n for n in tree.walk() if n.text and "时           分" in n.text],
          "the units label is not in the tree (the fields carry the units in their names)")
    check(not tree.find("layered pane"), "no layered pane: the pages' stack and the group boxes read as panels")
    display = [n for n in tree.find("label") if n.name.startswith("剩余时间")]
    check([n.name for n in display] == ["剩余时间 00:00:00"], f"the display is named 剩余时间 and its time ({[n.name for n in display]})")
    buttons = sorted(n.name for n in tree.find("push button"))
    check(buttons == sorted(["托盘", "开始", "退出", "更新"]), f"the buttons are named by their captions ({buttons})")

    tab_lists = tree.find("page tab list")
    tabs = [t for t in tab_lists[0].children if t.role == "page tab"] if len(tab_lists) == 1 else []
    check([t.name for t in tabs] == ["Velmora", "关于"], f"the pages are page tabs Velmora and 关于 in one page tab list "
                                                       f"({[(t.role, t.name) for t in tabs]})")
    check(not tree.find("check box"), "no page tab poses as a check box")
    check([("selected" in t.states) for t in tabs] == [True, False], "the first page tab is the selected one")
    check(not [n for n in tree.walk() if n.text == VERSION or n.name == VERSION],
          "the hidden version field is not in the tree")

    events = []

    def listener(event):
        source = event.source
        try:
            role, name = source.getRoleName(), source.name
        except Exception:  # an object gone by the time the event is read
            return
        events.append((event.type, role, name))

    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")

    def pump(seconds, until=lambda: False):
        loop = GLib.MainLoop()
        deadline = time.monotonic() + seconds

        def poll():
            if until() or time.monotonic() > deadline:
                loop.quit()
                return False
            return True

        GLib.timeout_add(20, poll)
        loop.run()

    def named(role, name):
        return ("object:property-change:accessible-name", role, name) in events

    start_button = tree.find("push button", "开始")
    if start_button:
        press(pyatspi, start_button[0])
        pump(4, lambda: named("label", "剩余时间 00:00:59"))
        check(named("push button", "停止"), "starting sends the name change of the button (停止)")
        check(named("label", "剩余时间 00:00:59"), "the first tick sends the name change of the display (00:00:59)")
        description = start_button[0].accessible.description
        check(description.startswith("剩余时间 00:00:5"), f"the counting button describes the time left ({description!r})")
        events.clear()
        press(pyatspi, start_button[0])
        pump(2, lambda: named("push button", "开始"))
        check(named("push button", "开始"), "stopping sends the name change of the button (开始)")
    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")

    # Ctrl+Tab and Ctrl+Shift+Tab go through the pages from a field, with real
    # key presses to the focused window.
    if fields and len(tabs) == 2:
        x, y, width, height = fields[2].accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        session.run("xdotool", "mousemove", "--sync", str(x + width // 3), str(y + height // 2))
        session.run("xdotool", "click", "1")

        def selected():
            return ["selected" in Node(pyatspi, t.accessible).states for t in tabs]

        session.run("xdotool", "key", "ctrl+Tab")
        check(wait_for(lambda: selected() == [False, True], 5), "Ctrl+Tab selects the page 关于")
        session.run("xdotool", "key", "ctrl+shift+Tab")
        check(wait_for(lambda: selected() == [True, False], 5), "Ctrl+Shift+Tab selects the page Velmora again")
        press(pyatspi, tabs[1])
        check(wait_for(lambda: selected() == [False, True], 5), "the press action of a page tab selects its page")
    return True


def main():
    workdir = tempfile.mkdtemp(prefix="velmora-a11y-")
    session = None
    try:
        session = AccessibleSession(workdir, os.path.abspath(sys.argv[1]))
        program = session.start_program()
        if not read_tree(session):
            print(session.explain(program), flush=True)
        check(program.poll() is None, "the program is still running")
        launched = read_lines(os.path.join(workdir, "tools.log"))
        check(not [line for line in launched if not line.startswith("gio ")], f"no power tool was started ({launched})")
    finally:
        if session is not None:
            session.close()
        shutil.rmtree(workdir, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
