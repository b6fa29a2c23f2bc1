#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program on a StatusNotifier desktop, as KDE Plasma, GNOME with its
AppIndicator extension and Wayland sessions are: a private session bus with
a watcher and host of our own (sni_host.py) started before the program, a
virtual X display for the window, and, as on GNOME, MATE and Cinnamon, no
XDG_SESSION_ID in the program's environment.

The tray icon is driven over D-Bus the way a panel drives it: its tooltip
and icon are read (its images at the sizes panels draw, against the small
drawing rendered at each), it is activated, its exported menu is read and
clicked.
Log-off finds the session from logind through the fake loginctl. The watcher
is restarted and the icon must register again. Last, the program is started
from an installed layout, beside its icon in the hicolor theme, and the item
must name the theme's icon. The tools on PATH are the
recording fakes of the end-to-end test; nothing real can run.

usage: desktop_sni.py PROGRAM
"""
import os
import select
import shutil
import subprocess
import sys
import time

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "icon"))
from png_to_ico import read_png  # noqa: E402
from support.desktop import Desktop, Program  # noqa: E402
from support.velmora_test import ADDRESS, TITLE, check, finish, scratch, start_bus, wait_for  # noqa: E402

HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sni_host.py")
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
LOGIND_SESSION = "c9"
MENU_ITEMS = ["显示", "隐藏", "退出", "关于"]
SMALL_DRAWING = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res", "icon",
                             "velmora-small.svg")
# The sizes notification areas draw an item's icon at.
TRAY_SIZES = [16, 22, 24, 32]


class SessionBus:
    """A private session bus; the watcher and host run as a process of their own."""

    def __init__(self, desktop, workdir):
        self.desktop = desktop
        self.workdir = workdir
        self.address = start_bus(desktop.processes, workdir)
        self.connection = dbus.bus.BusConnection(self.address)
        self.host = None

    def start_host(self):
        env = dict(self.desktop.env, DBUS_SESSION_BUS_ADDRESS=self.address)
        # The host's modules are Debian's, for Debian's own interpreter.
        self.host = subprocess.Popen(["/usr/bin/python3", HOST], env=env, stdout=subprocess.PIPE)
        self.unread = b""  # what the host wrote beyond the lines read
        self.desktop.processes.append(self.host)
        if self.next_event(20) != ["ready"]:
            raise RuntimeError("the StatusNotifier host did not start")

    def stop_host(self):
        self.host.terminate()
        self.host.wait(10)

    def next_event(self, timeout):
        # Read from the pipe itself: lines held in a reader's buffer would
        # never wake a wait on the pipe.
        deadline = time.monotonic() + timeout
        while b"\n" not in self.unread:
            ready, _, _ = select.select([self.host.stdout], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(self.host.stdout.fileno(), 4096) if ready else b""
            if not chunk:
                return None
            self.unread += chunk
        line, _, self.unread = self.unread.partition(b"\n")
        return line.decode().split()

    def registered_item(self, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            event = self.next_event(max(0.0, deadline - time.monotonic()))
            if event and event[0] == "item":
                return event[1], event[2]
        return None


def labels(layout):
    _, (_, _, children) = layout
    return [(int(child[0]), str(child[1].get("label", ""))) for child in children]


def icon_is_drawn(pixmaps):
    """Some image of the right size whose pixels are not all transparent."""
    for width, height, data in pixmaps:
        data = bytes(data)
        if width > 0 and len(data) == width * height * 4 and any(data[i] for i in range(0, len(data), 4)):
            return True
    return False


def drawn_as(pixmap, png):
    """An item's pixmap (ARGB, network byte order) is the PNG file's image: the
    same coverage everywhere and the same colour where it is opaque (Qt
    passes images on premultiplied, which rounds the colour of translucent
    pixels)."""
    width, height, data = int(pixmap[0]), int(pixmap[1]), bytes(pixmap[2])
    png_width, png_height, rows = read_png(png)
    if (width, height) != (png_width, png_height) or len(data) != width * height * 4:
        return False
    for y, row in enumerate(rows):
        for x in range(width):
            a, r, g, b = data[(y * width + x) * 4:(y * width + x) * 4 + 4]
            pr, pg, pb, pa = row[x * 4:x * 4 + 4]
            if a != pa or (a == 255 and (r, g, b) != (pr, pg, pb)):
                return False
    return True


def small_drawing(size, path):
    """The small drawing rendered at a size into a PNG file, as the package renders it."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png", SMALL_DRAWING,
                    "-o", path], check=True)
    return path


def installed_icon_name(desktop, bus, workdir, program_path):
    """Started from an installed layout (the program beside its icon in the
    hicolor theme), the item names the theme's icon."""
    prefix = os.path.join(workdir, "usr")
    os.makedirs(os.path.join(prefix, "bin"))
    shutil.copy2(program_path, os.path.join(prefix, "bin", "velmora"))
    theme = os.path.join(prefix, "share", "icons", "hicolor")
    sizes = [16, 22, 24, 32, 128]
    for size in sizes:
        small_drawing(size, os.path.join(theme, f"{size}x{size}", "apps", "velmora.png"))
    with open(os.path.join(theme, "index.theme"), "w") as index:
        index.write("[Icon Theme]\nName=Hicolor\nDirectories=" + ",".join(f"{s}x{s}/apps" for s in sizes) + "\n")
        for size in sizes:
            index.write(f"\n[{size}x{size}/apps]\nSize={size}\nType=Fixed\n")
    home = os.path.join(workdir, "installed-home")
    os.makedirs(home)
    program = Program(desktop, os.path.join(workdir, "installed"), os.path.join(prefix, "bin", "velmora"), home,
                      extra_env={"DBUS_SESSION_BUS_ADDRESS": bus.address,
                                 "XDG_DATA_DIRS": os.path.join(prefix, "share")})
    item = bus.registered_item()
    if check(item is not None, "installed: the tray icon registers"):
        values = dbus.Interface(bus.connection.get_object(*item), "org.freedesktop.DBus.Properties").GetAll(ITEM)
        check(str(values["IconName"]) == "velmora", f"installed: the item names the theme's icon ({values['IconName']!r})")
    program.process.terminate()
    program.process.wait(10)


def log_off(program, before, expected, what):
    """Log-off chosen, a two-second countdown: nothing before the tick, then
    exactly the expected calls of the fake loginctl."""
    program.set_seconds(2)
    program.choose_action(1)
    started = program.press_enter_in_seconds()
    time.sleep(max(0.0, started + 1.5 - time.monotonic()))
    check(program.lines() == before, f"{what}: nothing before the tick")
    wait_for(lambda: len(program.lines()) >= len(before) + len(expected), 10)
    time.sleep(0.5)  # anything that would follow
    check(program.lines() == before + expected, f"{what}: {expected}")
    program.press("Button1")  # "结束" back to "开始"


def run(program_path, workdir):
    home = os.path.join(workdir, "home")
    os.makedirs(home)
    desktop = Desktop(workdir, with_tray=False)
    try:
        bus = SessionBus(desktop, workdir)
        bus.start_host()
        answer = os.path.join(workdir, "logind-answer")
        with open(answer, "w") as file:
            file.write(LOGIND_SESSION + "\n")
        # As logind's tool does: the value on one line, nothing for an absent property.
        # The fakes have nothing but themselves on PATH: shell built-ins only.
        fake_loginctl = (f'if [ "$1" = show-user ] && [ -f \'{answer}\' ]; then read -r value < \'{answer}\'; '
                         'printf \'%s\\n\' "$value"; fi; exit 0')
        program = Program(desktop, workdir, program_path, home, session=None, answers={"loginctl": fake_loginctl},
                          extra_env={"DBUS_SESSION_BUS_ADDRESS": bus.address})

        item = bus.registered_item()
        if not check(item is not None, "the tray icon registers with the StatusNotifier watcher"):
            return
        service, path = item
        properties = dbus.Interface(bus.connection.get_object(service, path), "org.freedesktop.DBus.Properties")
        values = properties.GetAll(ITEM)
        check(str(values["ToolTip"][2]) == TITLE, f"the tooltip is the caption of start-up ({values['ToolTip'][2]!r})")
        check(icon_is_drawn(values["IconPixmap"]), "the item carries the program's icon")
        pixmaps = {int(pixmap[0]): pixmap for pixmap in values["IconPixmap"]}
        for size in TRAY_SIZES:
            check(size in pixmaps and drawn_as(pixmaps[size], small_drawing(size, f"{workdir}/small/{size}.png")),
                  f"its {size} px image is the small drawing at that size (sizes {sorted(pixmaps)})")

        menu = dbus.Interface(bus.connection.get_object(service, values["Menu"]), MENU)
        items = labels(menu.GetLayout(0, -1, []))
        check([label for _, label in items] == MENU_ITEMS, f"the exported menu has the four items in order ({items})")
        ids = {label: item_id for item_id, label in items}
        activator = dbus.Interface(bus.connection.get_object(service, path), ITEM)

        def click(label):
            menu.Event(dbus.Int32(ids[label]), "clicked", dbus.String("", variant_level=1), dbus.UInt32(0))

        click("隐藏")
        check(wait_for(lambda: not program.shown(), 5), "the menu's 隐藏 hides the window")
        activator.Activate(dbus.Int32(0), dbus.Int32(0))
        check(wait_for(program.shown, 5), "activating the icon shows the hidden window")
        click("隐藏")
        check(wait_for(lambda: not program.shown(), 5), "隐藏 again hides it")
        click("显示")
        check(wait_for(program.shown, 5), "the menu's 显示 shows it")
        before = program.lines()
        click("关于")
        wait_for(lambda: len(program.lines()) > len(before), 5)
        check(program.lines() == before + [f"xdg-open {ADDRESS}"], "the menu's 关于 opens the web page")
        # One request carrying a thousand clicks on 关于, and one on an item
        # the menu does not have.
        before = program.lines()
        event = (dbus.Int32(ids["关于"]), dbus.String("clicked"), dbus.String("", variant_level=1), dbus.UInt32(0))
        absent = (dbus.Int32(max(ids.values()) + 1000),) + event[1:]
        menu.EventGroup(dbus.Array([dbus.Struct(event)] * 1000 + [dbus.Struct(absent)], signature="(isvu)"))
        wait_for(lambda: len(program.lines()) > len(before), 5)
        time.sleep(1)  # anything that would follow
        check(program.lines() == before + [f"xdg-open {ADDRESS}"],
              f"a thousand clicks in one event group open the page once ({len(program.lines()) - len(before)} starts)")

        uid = os.getuid()
        query = f"loginctl show-user {uid} -p Display --value"
        log_off(program, program.lines(), [query, f"loginctl terminate-session -- {LOGIND_SESSION}"],
                "log off without XDG_SESSION_ID ends logind's graphical session")
        os.remove(answer)
        log_off(program, program.lines(), [query], "log off where logind knows no session starts nothing")

        bus.stop_host()
        bus.start_host()
        again = bus.registered_item()
        check(again is not None, "the icon registers again with a restarted watcher")
        if again:
            menu = dbus.Interface(bus.connection.get_object(again[0], values["Menu"]), MENU)
            activator = dbus.Interface(bus.connection.get_object(*again), ITEM)
            click("隐藏")
            check(wait_for(lambda: not program.shown(), 5), "after it: 隐藏 hides the window")
            activator.Activate(dbus.Int32(0), dbus.Int32(0))
            check(wait_for(program.shown, 5), "after it: activating shows it")
            # The panel gone while the window is hidden in it: nothing else
            # would reach the window.
            click("隐藏")
            check(wait_for(lambda: not program.shown(), 5), "hidden to the icon once more")
            bus.stop_host()
            check(wait_for(program.shown, 10), "the watcher and host gone while the window is hidden: the window comes back")
        click("退出")
        program.wait_exit("exit from the exported menu")
        errors = program.process.stderr.read().decode(errors="replace").splitlines()
        check(len([line for line in errors if "session" in line]) == 1,
              f"one line on standard error says why nothing logged off ({errors})")

        if bus.host.poll() is not None:
            bus.start_host()  # a panel again, after the one that went
        installed_icon_name(desktop, bus, workdir, program_path)
    finally:
        desktop.close()


def main():
    with scratch("velmora-sni-") as workdir:
        run(os.path.abspath(sys.argv[1]), workdir)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
