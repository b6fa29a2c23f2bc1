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
and its fixed size. A headless compositor has no user who could close the
window, so the proxy sends the client the compositor's close request for
that toplevel itself, at a message boundary, exactly as weston would send it;
the program must then end with status 0, as after 退出.

A private HOME and the recording fake tools on PATH, as in the other
desktop tests.

usage: wayland_smoke.py PROGRAM
"""
import array
import os
import re
import selectors
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

from desktop_e2e import check, failures, fake_tools, wait_for

TITLE = "Velmora1.0.20140808"
# Event opcodes and a state of the xdg-shell protocol.
XDG_SURFACE_CONFIGURE = 0
XDG_SURFACE_ACK_CONFIGURE = 4  # a request
XDG_TOPLEVEL_CONFIGURE, XDG_TOPLEVEL_CLOSE = 0, 1
XDG_TOPLEVEL_STATE_MAXIMIZED = 1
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
        self.dropped = set()  # the client's requests that stay here, as bytes
        self.lock = threading.Lock()
        self.closed = threading.Event()
        threading.Thread(target=self.serve, daemon=True).start()

    @staticmethod
    def message(object_id, opcode, arguments=b""):
        return struct.pack("<II", object_id, ((8 + len(arguments)) << 16) | opcode) + arguments

    def send_event(self, object_id, opcode, arguments=b""):
        with self.lock:
            self.pending.append(self.message(object_id, opcode, arguments))

    def drop_request(self, object_id, opcode, arguments=b""):
        """The client's answer to an added event is not the compositor's business."""
        with self.lock:
            self.dropped.add(self.message(object_id, opcode, arguments))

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
                        kept = self.without_dropped(to_server[:whole])
                        to_server = to_server[whole:]
                        if kept:
                            self.send(server, kept, fds_to_server)
                            fds_to_server = []
                if not to_client:
                    with self.lock:
                        pending, self.pending = self.pending, []
                    for event in pending:
                        self.send(client, event, [])
        except OSError:
            return
        finally:
            self.closed.set()
            client.close()
            server.close()

    def without_dropped(self, messages):
        kept, offset = b"", 0
        while offset < len(messages):
            size = struct.unpack_from("<I", messages, offset + 4)[0] >> 16
            one = messages[offset:offset + size]
            with self.lock:
                drop = one in self.dropped
            if not drop:
                kept += one
            offset += size
        return kept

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

    def find(self, pattern):
        with self.lock:
            for line in self.lines:
                match = re.search(pattern, line)
                if match:
                    return match
        return None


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
    try:
        if not wait_for(lambda: os.path.exists(os.path.join(runtime, compositor_socket)) or weston.poll() is not None,
                        20) or weston.poll() is not None:
            with open(os.path.join(workdir, "weston.log"), errors="replace") as log:
                raise RuntimeError("weston did not start:\n" + log.read()[-2000:])
        proxy = WaylandProxy(runtime, compositor_socket + "-proxy", compositor_socket)

        env = {"PATH": bin_dir, "HOME": home, "XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": compositor_socket + "-proxy",
               "XDG_SESSION_TYPE": "wayland", "WAYLAND_DEBUG": "1", "XDG_SESSION_ID": "c42"}
        program = subprocess.Popen([program_path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        log = Log(program.stderr)

        title = wait_for(lambda: log.find(r'-> xdg_toplevel@(\d+)\.set_title\("([^"]*)"\)'), 20)
        surface = log.find(r"-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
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

        if title and surface and surface.group(2) == toplevel:
            # The compositor maximises the window (a maximise button of
            # whichever decoration): its size stays as it is.
            geometry = wait_for(lambda: log.find(r"-> xdg_surface@\d+\.set_window_geometry\((.*)\)"), 5)
            proxy.send_event(int(toplevel), XDG_TOPLEVEL_CONFIGURE,
                             struct.pack("<iiII", 1024, 768, 4, XDG_TOPLEVEL_STATE_MAXIMIZED))
            proxy.drop_request(int(surface.group(1)), XDG_SURFACE_ACK_CONFIGURE, struct.pack("<I", 4242))
            proxy.send_event(int(surface.group(1)), XDG_SURFACE_CONFIGURE, struct.pack("<I", 4242))
            check(wait_for(lambda: log.find(r"-> xdg_surface@\d+\.ack_configure\(4242\)"), 5) is not None,
                  "the program takes the compositor's maximise")
            time.sleep(0.3)
            with log.lock:
                sizes = {match.group(1) for line in log.lines
                         for match in [re.search(r"-> xdg_surface@\d+\.set_window_geometry\((.*)\)", line)] if match}
            check(geometry is not None and sizes == {geometry.group(1)},
                  f"maximised, the window keeps its size ({sorted(sizes)})")

            proxy.send_event(int(toplevel), XDG_TOPLEVEL_CLOSE)
            check(wait_for(lambda: log.find(rf"xdg_toplevel@{toplevel}\.close\(\)"), 5) is not None,
                  "the close request reaches the program")
        try:
            code = program.wait(10)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"a close request from the compositor ends the program as 退出 does (status {code})")
        if failures:
            print("\n".join(log.lines[-40:]), flush=True)
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        weston.terminate()
        try:
            weston.wait(5)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
        weston_log.close()


def main():
    workdir = tempfile.mkdtemp(prefix="velmora-wayland-")
    try:
        run(os.path.abspath(sys.argv[1]), workdir)
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
