#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The program as a native Wayland client under a headless weston.

weston runs with its headless backend in a private runtime folder; the
program connects through a small proxy of ours that passes the Wayland
stream (and the file descriptors sent with it) on unchanged. Its environment
is a Wayland session's (XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY, no
DISPLAY, no QT_QPA_PLATFORM), so Qt must choose its Wayland platform by
itself, as it does with qt6-wayland installed. From the
client's protocol log (WAYLAND_DEBUG=1) the test reads the toplevel's title
and its fixed size.

A headless compositor has no user and no input devices. The countdown is
started through the accessibility bus, as a screen reader would start it (a
private session bus with at-spi2-core's bus launcher). While it counts, the
proxy asks the compositor, on the program's behalf and at a message
boundary, to maximise the window and then to make it full-screen, as the
maximise button of Qt's own title bar asks: weston then configures the
window so, and ends a client whose window keeps another size than the one
it was maximised to. The program must live on at its own size and fire at
the countdown's end. Then the proxy sends the compositor's close request,
and the program must end with status 0, as after 退出.

A private HOME and the recording fake tools on PATH, as in the other
desktop tests.

usage: wayland_smoke.py PROGRAM
"""
import array
import os
import re
import selectors
import socket
import struct
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from support.velmora_test import (BUS_LAUNCHER, TITLE, accessible_application, check, failures,  # noqa: E402
                                  fake_tools, finish, read_lines, scratch, start_bus, stop_all, wait_for)
# Opcodes of the xdg-shell protocol: an event, then requests.
XDG_TOPLEVEL_CLOSE = 1
XDG_TOPLEVEL_SET_MAXIMIZED, XDG_TOPLEVEL_SET_FULLSCREEN = 9, 11
MAX_FDS = 28  # libwayland sends at most this many with one message


class WaylandProxy:
    """Passes one client's connection on to the compositor; can add events
    of the compositor's for the client's objects to the stream."""

    def __init__(self, runtime, listen_name, compositor_name):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(os.path.join(runtime, listen_name))
        self.listener.listen(1)
        self.compositor_path = os.path.join(runtime, compositor_name)
        self.pending = []  # events to add, as bytes
        self.requests = []  # requests to add, as bytes
        self.lock = threading.Lock()
        self.closed = threading.Event()
        threading.Thread(target=self.serve, daemon=True).start()

    @staticmethod
    def message(object_id, opcode, arguments=b""):
        return struct.pack("<II", object_id, ((8 + len(arguments)) << 16) | opcode) + arguments

    def send_event(self, object_id, opcode, arguments=b""):
        with self.lock:
            self.pending.append(self.message(object_id, opcode, arguments))

    def send_request(self, object_id, opcode, arguments=b""):
        """A request of the client's that the client did not make: what the
        compositor then does, it does as it would for the client's own."""
        with self.lock:
            self.requests.append(self.message(object_id, opcode, arguments))

    def serve(self):
        client, _ = self.listener.accept()
        server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        server.connect(self.compositor_path)
        to_client = b""  # compositor bytes not yet passed on: part of a message
        fds_to_client = []  # and the descriptors that came with them
        to_server, fds_to_server = b"", []
        selector = selectors.DefaultSelector()
        selector.register(client, selectors.EVENT_READ, server)
        selector.register(server, selectors.EVENT_READ, client)
        try:
            while True:
                for key, _ in selector.select(timeout=0.05):
                    source, target = key.fileobj, key.data
                    data, fds = self.receive(source)
                    if not data and not fds:
                        return
                    if source is server:
                        to_client += data
                        fds_to_client += fds
                        # Only whole messages go on, so an added event never
                        # lands inside one; descriptors go with the first
                        # bytes after them, never behind their message.
                        whole = self.whole_messages(to_client)
                        if whole:
                            self.send(client, to_client[:whole], fds_to_client)
                            to_client, fds_to_client = to_client[whole:], []
                    else:
                        to_server += data
                        fds_to_server += fds
                        whole = self.whole_messages(to_server)
                        if whole:
                            self.send(server, to_server[:whole], fds_to_server)
                            to_server, fds_to_server = to_server[whole:], []
                with self.lock:
                    events = [] if to_client else self.pending
                    requests = [] if to_server else self.requests
                    if not to_client:
                        self.pending = []
                    if not to_server:
                        self.requests = []
                for event in events:
                    self.send(client, event, [])
                for request in requests:
                    self.send(server, request, [])
        except OSError:
            return
        finally:
            self.closed.set()
            client.close()
            server.close()

    @staticmethod
    def whole_messages(buffer):
        offset = 0
        while len(buffer) - offset >= 8:
            size = struct.unpack_from("<I", buffer, offset + 4)[0] >> 16
            if size < 8 or len(buffer) - offset < size:
                break
            offset += size
        return offset

    @staticmethod
    def receive(sock):
        fds = array.array("i")
        data, ancillary, _, _ = sock.recvmsg(65536, socket.CMSG_SPACE(MAX_FDS * fds.itemsize))
        for level, kind, payload in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
        return data, list(fds)

    @staticmethod
    def send(sock, data, fds):
        # Descriptors travel with bytes; the callers keep them until there are some.
        if not data:
            return
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds).tobytes())] if fds else []
        sock.sendmsg([data], ancillary)
        for fd in fds:
            os.close(fd)


class Log:
    """A process's standard error, collected as it comes."""

    def __init__(self, stream):
        self.lines = []
        self.lock = threading.Lock()
        threading.Thread(target=self.read, args=(stream,), daemon=True).start()

    def read(self, stream):
        for line in stream:
            with self.lock:
                self.lines.append(line.decode(errors="replace").rstrip("\n"))

    def find(self, pattern, start=0):
        """The first match at or after line start."""
        found = self.find_at(pattern, start)
        return found[1] if found else None

    def find_at(self, pattern, start=0):
        """The first match at or after line start, after its line's index."""
        with self.lock:
            for index in range(start, len(self.lines)):
                match = re.search(pattern, self.lines[index])
                if match:
                    return index, match
        return None

    def last(self, pattern):
        with self.lock:
            lines = list(self.lines)
        for line in reversed(lines):
            match = re.search(pattern, line)
            if match:
                return match
        return None

    def count(self):
        with self.lock:
            return len(self.lines)


class Accessibility:
    """A private session bus with the accessibility bus on it, and the
    program's objects on it as a screen reader reads them."""

    def __init__(self, env, processes):
        self.address = start_bus(processes)
        env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)
        processes.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env=env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        # The bus addresses must be in the environment before the library loads.
        os.environ.update(DBUS_SESSION_BUS_ADDRESS=self.address, XDG_RUNTIME_DIR=env["XDG_RUNTIME_DIR"])
        import pyatspi
        self.pyatspi = pyatspi

    @staticmethod
    def find(accessible, role, name):
        if accessible.getRoleName() == role and accessible.name == name:
            return accessible
        for i in range(accessible.childCount):
            found = Accessibility.find(accessible.getChildAtIndex(i), role, name)
            if found is not None:
                return found
        return None

    def start_countdown(self, seconds):
        """Into 秒, then 开始 pressed; False where the program is not there to be driven."""
        application = wait_for(lambda: accessible_application(self.pyatspi), 20, interval=0.2)
        field = application and self.find(application, "spin button", "秒")
        button = application and self.find(application, "push button", "开始")
        if field is None or button is None:
            return False
        field.queryValue().currentValue = seconds
        actions = button.queryAction()
        names = [actions.getName(i).lower() for i in range(actions.nActions)]
        return "press" in names and actions.doAction(names.index("press"))


def run(program_path, workdir):
    runtime = os.path.join(workdir, "runtime")
    os.makedirs(runtime, mode=0o700)
    home = os.path.join(workdir, "home")
    os.makedirs(os.path.join(home, "Desktop"))
    bin_dir = os.path.join(workdir, "fake-bin")
    tools_log = os.path.join(workdir, "tools.log")
    fake_tools(bin_dir, tools_log)

    compositor_socket = f"wl-velmora-{os.getpid()}"
    base_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "XDG_RUNTIME_DIR": runtime}
    weston_log = open(os.path.join(workdir, "weston.log"), "wb")
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=" + compositor_socket,
                               "--idle-time=0", "--no-config", "--width=1024", "--height=768"],
                              env=base_env, stdout=weston_log, stderr=weston_log)
    program = None
    processes = []
    try:
        if not wait_for(lambda: os.path.exists(os.path.join(runtime, compositor_socket)) or weston.poll() is not None,
                        20) or weston.poll() is not None:
            with open(os.path.join(workdir, "weston.log"), errors="replace") as log:
                raise RuntimeError("weston did not start:\n" + log.read()[-2000:])
        proxy = WaylandProxy(runtime, compositor_socket + "-proxy", compositor_socket)

        accessibility = Accessibility(base_env, processes)
        env = {"PATH": bin_dir, "HOME": home, "XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": compositor_socket + "-proxy",
               "XDG_SESSION_TYPE": "wayland", "WAYLAND_DEBUG": "1", "XDG_SESSION_ID": "c42",
               "DBUS_SESSION_BUS_ADDRESS": accessibility.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        program = subprocess.Popen([program_path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        log = Log(program.stderr)

        title = wait_for(lambda: log.find(r'-> xdg_toplevel@(\d+)\.set_title\("([^"]*)"\)'), 20)
        check(title is not None and title.group(2) == TITLE, f"the toplevel's title is {TITLE}")
        toplevel = title.group(1) if title else r"\d+"
        check(wait_for(lambda: log.find(rf"-> xdg_toplevel@{toplevel}\.set_min_size\(338, 295\)"), 5) is not None,
              "its minimum size is 338x295")
        check(wait_for(lambda: log.find(rf"-> xdg_toplevel@{toplevel}\.set_max_size\(338, 295\)"), 5) is not None,
              "its maximum size is 338x295")
        check(wait_for(lambda: log.find(r"-> wl_surface@\d+\.commit\(\)") and
                       log.find(r"xdg_surface@\d+\.configure\(") and log.find(r"-> wl_surface@\d+\.attach\("), 10),
              "the window is configured and drawn")
        entry = os.path.join(home, "Desktop", "Velmora.desktop")
        check(wait_for(lambda: os.path.exists(entry), 5), "the desktop entry is written")

        check(accessibility.start_countdown(3), "a countdown of 3 seconds is started through the accessibility bus")
        for opcode, arguments, state in [(XDG_TOPLEVEL_SET_MAXIMIZED, b"", "maximised"),
                                         (XDG_TOPLEVEL_SET_FULLSCREEN, struct.pack("<I", 0), "full-screen")]:
            # The window's toplevel now, which the program may have made anew.
            current = log.last(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
            if current is None or program.poll() is not None:
                break
            mark = log.count()
            proxy.send_request(int(current.group(1)), opcode, arguments)
            # weston answers with a configure of the screen's size, then looks
            # at the window's size at each commit that follows; the frame done
            # after a commit tells that it has taken that commit.
            sized = wait_for(lambda: log.find_at(r"xdg_toplevel@\d+\.configure\([1-9]", mark), 5)
            check(sized is not None, f"the compositor configures the window {state}")
            drawn = wait_for(lambda: program.poll() is not None or (
                (commit := log.find_at(r"-> wl_surface@\d+\.commit\(\)", sized[0] if sized else mark)) and
                log.find(r"wl_callback@\d+\.done\(", commit[0])), 10)
            check(drawn is not None and program.poll() is None,
                  f"{state} by the compositor, the program lives on (status {program.poll()})")
        with log.lock:
            sizes = [tuple(int(n) for n in match.groups()) for line in log.lines
                     for match in [re.search(r"-> xdg_surface@\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)", line)]
                     if match]
        # Its own area, with Qt's title bar and border or (full-screen) without.
        check(bool(sizes) and set(sizes) <= {sizes[0], (338, 295)},
              f"through all of it the window keeps its size ({sorted(set(sizes))})")
        fired = wait_for(lambda: program.poll() is not None or "systemctl poweroff" in read_lines(tools_log), 10)
        check(fired is True and program.poll() is None and read_lines(tools_log).count("systemctl poweroff") == 1,
              "the countdown went on and fired once")

        current = log.last(r"-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
        if current is not None and program.poll() is None:
            toplevel = current.group(1)
            proxy.send_event(int(toplevel), XDG_TOPLEVEL_CLOSE)
            check(wait_for(lambda: log.find(rf"xdg_toplevel@{toplevel}\.close\(\)"), 5) is not None,
                  "the close request reaches the program")
        try:
            code = program.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"a close request from the compositor ends the program as 退出 does (status {code})")
        # Nothing is wrong here, so standard error holds only the protocol log
        # (Qt's tray fallback used to warn of an X11 signal Wayland lacks).
        with log.lock:
            said = [line for line in log.lines if line.strip() and not re.match(r"^\[\s*\d+\.\d+\]", line)]
        check(not said, f"nothing but the protocol log on standard error ({said[:5]})")
        if failures:
            print("\n".join(log.lines[-40:]), flush=True)
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        stop_all([weston] + processes)
        weston_log.close()


def main():
    with scratch("velmora-wayland-") as workdir:
        run(os.path.abspath(sys.argv[1]), workdir)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
