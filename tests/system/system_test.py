#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The power actions for real, in a Debian 12 machine the test boots.

Boots the cached image (image.py) under QEMU emulation, waits for the test
user's automatic graphical login on seat0, installs the freshly built .deb,
and saves the running machine. Every case then restores that machine onto
its own disk overlay, starts the installed program in the user's session,
sets and starts a short countdown with real input (xdotool on the guest's
display) and reads the outcome from the host: the kernel's console, the
journal, the guest's shells, or QEMU's end. Only here is a power action
real, and it happens inside the machine.

usage: system_test.py DEB UNSAVED_WORK_PROGRAM WORKDIR
"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.velmora_test import TITLE, check, failures, finish, say  # noqa: E402
from support.window import window_layout  # noqa: E402
from image import USER, prepared_image  # noqa: E402
from machine import QEMU, Machine  # noqa: E402

SHUT_DOWN, LOG_OFF, RESTART = 0, 1, 2  # the action list's items
SECONDS = 2
TICKS = SECONDS + 1  # the countdown launches its action on the tick after 00:00:00
TICK = 1.0  # the countdown's timer, in seconds
START_BUTTON = "开始"
# The start button's description while counting: the display's name and the
# time left, as a screen reader reads it.
ZERO = "剩余时间 00:00:00"
# Before every other directory on the program's PATH: a systemctl that marks
# in the journal when the program starts it, then runs the real one.
MARKING_TOOLS = "/usr/local/libexec/velmora-system-test"
BOOT = 300  # a first boot under emulation on a loaded 2-core machine takes 20 to 50 s
REFUSED = "关闭计算机没有完成：Call to PowerOff failed: Interactive authentication required."
CANCELLED = "关闭计算机没有完成：一个程序或用户取消了它。"
# A journal line as the virtio console shows it: "[ 12.345678] name[pid]: text".
STAMP = r"\[\s*(\d+\.\d+)\] "

CONTROLS = window_layout()
SECONDS_FIELD = CONTROLS["SpinEdit3"].in_text()


class Fatal(Exception):
    pass


def must(answer, what):
    status, output = answer
    if status != 0:
        raise Fatal(f"{what} (status {status}):\n{output[-1500:]}")
    return output


def stamp(journal, pattern, timeout):
    """The guest's monotonic time of a journal line, waiting for it."""
    match = journal.wait_for(STAMP + pattern, timeout)
    return float(match.group(1)) if match else None


class Guest:
    """The program in the test user's session, driven on the guest's display."""

    def __init__(self, machine, with_session_id=True, environment=None):
        """environment: a file of the session manager's environment to start
        the program in, as the desktop starts its programs."""
        self.machine = machine
        unset = "" if with_session_id else "unset XDG_SESSION_ID; "
        source = f". {environment}; " if environment else ""
        # Read by a screen reader's means: the box's text over AT-SPI.
        must(machine.user.run(f"({source}{unset}export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"
                              f" PATH={MARKING_TOOLS}:$PATH; exec velmora)"
                              " >/tmp/velmora.out 2>&1 &"),
             "the program could not be started")
        window = must(machine.user.run(f"timeout 60 xdotool search --sync --onlyvisible --name '^{TITLE}$'", 70),
                      "the program's window did not appear").split()[0]
        geometry = dict(line.split("=", 1) for line in
                        must(machine.user.run(f"xdotool getwindowgeometry --shell {window}"),
                             "no window geometry").split())
        self.window = window
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        self.scale = int(geometry["WIDTH"]) / CONTROLS["Form1"].width

    def at(self, point):
        return f"{self.x + round(point[0] * self.scale)} {self.y + round(point[1] * self.scale)}"

    def watch_countdown(self):
        """Starts the guest's reader of the time left (velmora-watch-countdown),
        which marks in the journal when it reads 00:00:00."""
        must(self.machine.user.run(f"timeout 300 velmora-watch-countdown {START_BUTTON} '{ZERO}'"
                                   " >/tmp/watch.out 2>&1 &"), "the countdown's reader could not be started")
        if stamp(self.machine.journal, r"velmora-system-test\[\d+\]: watching the countdown", 60) is None:
            raise Fatal("the countdown's reader found no start button: " +
                        self.machine.user.run("cat /tmp/watch.out")[1][-1500:])

    def read_zero(self):
        """(journal time, how long before it the display may have reached it)
        of the reader's 00:00:00, waiting for it; None if it never came."""
        match = self.machine.journal.wait_for(
            STAMP + r"velmora-system-test\[\d+\]: ((?:read |the countdown )[^\r\n]*)", 60)
        said = match.group(2).decode(errors="replace") if match else None
        read = re.fullmatch(rf"read {re.escape(ZERO)}, (\d+\.\d+) s after .*", said or "")
        if read:
            return float(match.group(1)), float(read.group(1))
        say(f"the countdown's reader: {said or 'no mark'}; " + self.machine.user.run("cat /tmp/watch.out")[1][-1500:])
        return None

    def start_countdown(self, action):
        """Sets the seconds, picks the action and starts with Enter, as a user
        does; the journal marks the moment."""
        keys = " ".join(["Tab", "Up", "Up", *(["Down"] * action)])
        # The keys go where the focus is: under a window manager that is only
        # once it has handled the click, so the window is given the focus
        # and the keys wait for it.
        focus = f"xdotool windowfocus --sync {self.window}"
        must(self.machine.user.run(
            f"{focus} mousemove --sync {self.at(SECONDS_FIELD)} click 1"
            f" && {focus} key --delay 40 ctrl+a type --delay 40 {SECONDS}"
            f" && {focus} key --delay 40 {keys}"
            f" && {focus} mousemove --sync {self.at(SECONDS_FIELD)} click 1 && {focus} key Return"
            " && logger -t velmora-system-test countdown started"), "the input did not go in")
        return stamp(self.machine.journal, r"velmora-system-test\[\d+\]: countdown started", 30)

    def box_text(self):
        """The text of the program's box once it is shown, read over AT-SPI as
        a screen reader reads it; None when no box came."""
        answer = self.machine.user.run(
            "timeout 90 sh -c 'until velmora-read-box 2>/dev/null; do sleep 0.2; done'", 100)
        return answer[1] if answer[0] == 0 else None


def guest_is_up(machine):
    """The machine still runs and its root shell answers."""
    return machine.process.poll() is None and machine.root.run("systemctl is-system-running", 30)[0] is not None


def pass_in(machine, source, target, then):
    with open(source, "rb") as content:
        encoded = base64.encodebytes(content.read()).decode()
    return machine.root.run(f"base64 -d >{target} <<'END'\n{encoded}END\n{then}", 300)


def prepare(image, deb, holder, work, sockets):
    """Boots the image, installs the package and saves the running machine."""
    base = os.path.join(work, "prepared.qcow2")
    subprocess.run(["qemu-img", "create", "-q", "-f", "qcow2", "-b", image.disk, "-F", "raw", base], check=True)
    machine = Machine(image, base, os.path.join(work, "prepare"), sockets)
    try:
        if must(machine.root.run("echo up", BOOT), "the machine did not come up").strip() != "up":
            raise Fatal("the root shell answered oddly")
        say("booted")
        session = must(machine.user.run("loginctl show-session $XDG_SESSION_ID -p Type -p Active -p Remote -p Seat",
                                        BOOT), "the test user's session did not start")
        check(set(session.split()) == {"Type=x11", "Active=yes", "Remote=no", "Seat=seat0"},
              f"the user's automatic login is an active local X11 session on seat0 ({' '.join(session.split())})")
        must(pass_in(machine, deb, "/tmp/velmora.deb", "dpkg -i /tmp/velmora.deb && rm /tmp/velmora.deb"),
             "the package did not install")
        must(pass_in(machine, holder, "/usr/local/bin/velmora-unsaved-work",
                     "chmod 755 /usr/local/bin/velmora-unsaved-work && sync"), "the unsaved work program did not go in")
        say("package installed")
        state = os.path.join(work, "state")
        machine.save(state)
        say(f"saved ({os.path.getsize(state) >> 20} MiB)")
        return base, state
    finally:
        machine.close()


def restored(image, prepared, state, work, name):
    folder = os.path.join(work, name)
    os.makedirs(folder, exist_ok=True)
    disk = os.path.join(folder, "disk.qcow2")
    subprocess.run(["qemu-img", "create", "-q", "-f", "qcow2", "-b", prepared, "-F", "qcow2", disk], check=True)
    sockets = tempfile.mkdtemp(prefix="vm-")
    machine = Machine(image, disk, folder, sockets, incoming=state, reboot=(name == "restart"))
    machine.sockets = sockets
    if must(machine.root.run("echo up", 60), "the restored machine did not answer").strip() != "up":
        raise Fatal("the restored machine's root shell answered oddly")
    return machine


def on_the_tick(started, acted, what):
    if not check(started is not None and acted is not None, f"{what}: the start and the action are in the journal"):
        return
    check(acted - started >= TICKS - 0.5, f"{what} on the countdown's last tick, not before"
          f" ({acted - started:.1f} s after the start)")


def at_the_tick(zero, launched, what):
    """The tool started one tick after the display reached 00:00:00, as the
    countdown launches; not on the same tick nor on a later one. The reader
    saw 00:00:00 at most its window after the display reached it, so its
    mark is never early and the reading before it never late."""
    if not check(zero is not None and launched is not None,
                 f"{what}: the display's 00:00:00 and the tool's start are in the journal"):
        return
    read, window = zero
    check(launched - read < 1.5 * TICK and launched - (read - window) > 0.5 * TICK,
          f"{what} on the tick after 00:00:00 ({launched - read:.2f} s after the reader saw it,"
          f" at most {window:.2f} s after it was shown)")


def counted_down_to(machine, action, tool, logind_line, what):
    """Starts a countdown of the action in the user's session and checks that
    the program starts the tool on the tick after 00:00:00 and that logind
    acts no earlier than the countdown's last tick."""
    guest = Guest(machine)
    guest.watch_countdown()
    started = guest.start_countdown(action)
    zero = guest.read_zero()
    launched = stamp(machine.journal, r"velmora-system-test\[\d+\]: " + tool + r"\s", 60)
    acted = stamp(machine.journal, r"systemd-logind\[\d+\]: " + logind_line, 60)
    at_the_tick(zero, launched, f"{what}: {tool}")
    on_the_tick(started, acted, f"{what}: logind {logind_line}")


def case_shut_down(machine):
    counted_down_to(machine, SHUT_DOWN, "systemctl poweroff", "System is powering down", "关闭计算机")
    status = machine.wait_exit(120)
    console = machine.console.text()
    check(status is not None and "reboot: Power down" in console and "Restarting system" not in console,
          "关闭计算机: the machine powered off (QEMU ended, the kernel's power-down line)")


def case_restart(machine):
    boot_id = must(machine.root.run("cat /proc/sys/kernel/random/boot_id"), "no boot id").strip()
    counted_down_to(machine, RESTART, "systemctl reboot", "System is rebooting", "重启计算机")
    restarting = machine.console.wait_for(r"reboot: Restarting system", 120)
    check(bool(restarting), "重启计算机: the kernel restarts the machine")
    second = machine.root.run("cat /proc/sys/kernel/random/boot_id", BOOT)
    check(second[0] == 0 and second[1].strip() not in ("", boot_id), "重启计算机: the machine came up again")
    console = machine.console.text()
    check(machine.process.poll() is None and console.count("Restarting system") == 1 and
          "Power down" not in console, "重启计算机: it restarted once and runs")


def case_log_off(machine):
    session = must(machine.user.run("echo $XDG_SESSION_ID"), "no session id").strip()
    start = len(machine.journal.data)
    Guest(machine, with_session_id=False).start_countdown(LOG_OFF)
    removed = machine.journal.wait_for(rf"systemd-logind\[\d+\]: Removed session {session}\.", 60, start)
    check(bool(removed), f"注销计算机 without XDG_SESSION_ID: logind ended the graphical session {session}")
    sessions = machine.root.run(f"loginctl list-sessions --no-legend; loginctl show-user {USER} -p Display --value"
                                " 2>/dev/null; true")
    check(sessions[0] == 0 and not re.search(rf"^\s*{session}\s", sessions[1], re.M),
          "注销计算机: logind lists the session no more")
    check(guest_is_up(machine) and "powering down" not in machine.journal.text() and
          "rebooting" not in machine.journal.text(), "注销计算机: the machine stays up")


def case_refused(machine):
    must(machine.root.run("systemd-run --quiet --unit velmora-test-block systemd-inhibit --mode=block"
                          " --what=shutdown --who=velmora-system-test --why='a test holds it' sleep infinity"
                          " && timeout 30 sh -c 'until systemd-inhibit --list --no-legend | grep -q velmora-system-test;"
                          " do sleep 0.1; done'"), "root's inhibitor did not take")
    guest = Guest(machine)
    guest.start_countdown(SHUT_DOWN)
    box = guest.box_text()
    check(box is not None and REFUSED in box, f"refused: the program says why ({box!r})")
    check(guest_is_up(machine) and "powering down" not in machine.journal.text(),
          "refused: the machine stays up")


def in_xfce_session(machine, holder):
    """A real xfce4-session in the user's session, idle, with the unsaved
    work program among its clients; the environment file it gives its
    programs."""
    must(machine.user.run(
        "XDG_CURRENT_DESKTOP=XFCE xfce4-session >/tmp/xfce4-session.out 2>&1 &"
        " timeout 120 sh -c 'until [ -e /tmp/velmora-session.env ] && dbus-send --session --print-reply=literal"
        " --dest=org.xfce.SessionManager /org/xfce/SessionManager org.xfce.Session.Manager.GetState 2>/dev/null"
        " | grep -qx \"   *uint32 1\"; do sleep 0.2; done'", 130), "xfce4-session did not come up idle")
    must(machine.user.run(f"(. /tmp/velmora-session.env; exec velmora-unsaved-work {holder}) 2>&1"
                          " | tee /tmp/unsaved.out | logger -t velmora-unsaved-work &"
                          " timeout 60 sh -c 'until grep -q \"in the session\" /tmp/unsaved.out; do sleep 0.1; done'",
                          70), "the unsaved work program did not join the session")
    return "/tmp/velmora-session.env"


def case_xfce_cancelled(machine):
    guest = Guest(machine, environment=in_xfce_session(machine, "--cancel"))
    guest.start_countdown(SHUT_DOWN)
    box = guest.box_text()
    check(box is not None and CANCELLED in box, f"Xfce, unsaved work: the program says it was cancelled ({box!r})")
    asked = machine.user.run("cat /tmp/unsaved.out")
    check("asked to save: cancelled" in asked[1], "Xfce, unsaved work: the program holding it was asked and cancelled")
    check(guest_is_up(machine) and "powering down" not in machine.journal.text(),
          "Xfce, unsaved work: the machine stays up")


def case_xfce_clean(machine):
    guest = Guest(machine, environment=in_xfce_session(machine, ""))
    guest.start_countdown(SHUT_DOWN)
    asked = machine.journal.wait_for(r"velmora-unsaved-work\[\d+\]: asked to save: nothing kept", 180)
    if not check(bool(asked), "Xfce, nothing unsaved: the session manager asked the program first"):
        say("Xfce, nothing unsaved: the program's box: " + repr(guest.box_text()) + "; its output: " +
            machine.user.run("cat /tmp/velmora.out /tmp/xfce4-session.out")[1][-1500:])
    status = machine.wait_exit(180)
    console = machine.console.text()
    check(status is not None and "reboot: Power down" in console,
          "Xfce, nothing unsaved: the session manager powered the machine off")


CASES = {"shut-down": case_shut_down, "restart": case_restart, "log-off": case_log_off, "refused": case_refused,
         "xfce-cancelled": case_xfce_cancelled, "xfce-clean": case_xfce_clean}


def run_case(image, prepared, state, work, name):
    machine = None
    try:
        machine = restored(image, prepared, state, work, name)
        say(f"{name}: restored")
        CASES[name](machine)
    except Fatal as error:
        check(False, f"{name}: {error}")
    finally:
        if machine:
            machine.close()
            shutil.rmtree(machine.sockets, ignore_errors=True)


def main():
    deb, holder, work = sys.argv[1:4]
    if shutil.which(QEMU) is None:
        print(f"FAIL {QEMU} is not installed (scripts/setup test installs qemu-system-x86): the system test"
              " cannot run", flush=True)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        image = prepared_image(deb, sys.stdout)
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"FAIL the Debian image could not be built (its packages come from Debian's mirror): {error}", flush=True)
        return 1
    say(f"image {image.folder}")
    sockets = tempfile.mkdtemp(prefix="vm-")
    try:
        prepared, state = prepare(image, deb, holder, work, sockets)
    except (Fatal, RuntimeError) as error:
        print(f"FAIL QEMU could not run the machine, so nothing was tested: {error}\n"
              f"(the machine's console and journal are in {work}/prepare)", flush=True)
        return 1
    finally:
        shutil.rmtree(sockets, ignore_errors=True)
    # Side by side, one per core: a restored machine mostly waits on its
    # program's timer and on its session's start.
    workers = max(2, min(len(CASES), len(os.sched_getaffinity(0))))
    with ThreadPoolExecutor(workers) as pool:
        for future in [pool.submit(run_case, image, prepared, state, work, name) for name in CASES]:
            future.result()
    if not failures:  # the saved machine and the disks are large; the logs stay
        for folder, _, files in os.walk(work):
            for name in files:
                if name == "state" or name.endswith(".qcow2"):
                    os.remove(os.path.join(folder, name))
    return finish("all passed")


if __name__ == "__main__":
    sys.exit(main())
