# SPDX-License-Identifier: MIT
"""A Debian virtual machine under plain QEMU emulation, and its channels.

The machine has no network and no shared folder (a shared folder would keep
it from being saved): the host talks to it over sockets only. The kernel's
console (ttyS0) and the journal (on a virtio console) are read all the time
into files, as a console nobody reads holds the guest up; two virtio-serial
ports carry a root shell and the test user's shell.
"""
import json
import os
import re
import socket
import subprocess
import threading
import time

QEMU = "qemu-system-x86_64"
# Hardware virtualisation is not used: on machines without nested
# virtualisation a KVM guest hangs, and the test must run where CI runs.
HARDWARE = ["-machine", "q35", "-cpu", "max", "-smp", "2", "-m", "1024"]
CHANNELS = ("console", "journal", "root", "user")


class Stream:
    """A chardev socket of the machine, read into memory and a file from the
    moment it is connected."""

    def __init__(self, path, log_path):
        self.data = bytearray()
        self.changed = threading.Condition()
        self.closed = False
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.log = open(log_path, "ab")
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                chunk = self.socket.recv(65536)
            except OSError:
                chunk = b""
            with self.changed:
                if not chunk:
                    self.closed = True
                else:
                    self.data += chunk
                    self.log.write(chunk)
                    self.log.flush()
                self.changed.notify_all()
            if not chunk:
                return

    def send(self, data):
        self.socket.sendall(data)

    def text(self, start=0):
        with self.changed:
            return self.data[start:].decode(errors="replace")

    def wait_for(self, pattern, timeout, start=0):
        """The first match of the regular expression at or after offset
        start, waiting for it up to timeout seconds; None if it never came."""
        expression = re.compile(pattern.encode() if isinstance(pattern, str) else pattern)
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                match = expression.search(self.data, start)
                if match or self.closed:
                    return match
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)

    def close(self):
        self.socket.close()
        self.log.close()


class Shell:
    """A shell in the guest on a virtio-serial port."""

    def __init__(self, stream):
        self.stream = stream
        self.count = 0

    def run(self, command, timeout=60):
        """(status, output) of a shell command, or (None, output so far) when
        it did not finish in time."""
        self.count += 1
        token = f"@@{os.getpid()}.{self.count}@@"
        start = len(self.stream.data)
        self.stream.send(f"{{ {command}\n}} </dev/null 2>&1; echo \"{token} $?\"\n".encode())
        match = self.stream.wait_for(re.escape(token) + r" (\d+)\r?\n", timeout, start)
        output = self.stream.text(start)
        if not match:
            return None, output
        return int(match.group(1)), self.stream.data[start:match.start()].decode(errors="replace")


class Qmp:
    def __init__(self, path):
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.file = self.socket.makefile("rwb")
        self.file.readline()  # the greeting
        self.execute("qmp_capabilities")

    def execute(self, command, **arguments):
        message = {"execute": command}
        if arguments:
            message["arguments"] = arguments
        self.file.write(json.dumps(message).encode() + b"\n")
        self.file.flush()
        while True:
            line = self.file.readline()
            if not line:
                raise RuntimeError(f"QEMU closed its monitor during {command}")
            answer = json.loads(line)
            if "return" in answer:
                return answer["return"]
            if "error" in answer:
                raise RuntimeError(f"QEMU refused {command}: {answer['error'].get('desc')}")

    def close(self):
        self.socket.close()


def _wait_for_path(path, process, timeout):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path):
        if process.poll() is not None or time.monotonic() > deadline:
            return False
        time.sleep(0.02)
    return True


class Machine:
    """One QEMU process booting the image from disk (a qcow2 overlay), or
    restoring a saved state onto it (incoming)."""

    def __init__(self, image, disk, folder, sockets, incoming=None, reboot=False):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        path = {name: os.path.join(sockets, name) for name in (*CHANNELS, "qmp")}
        command = [QEMU, *HARDWARE, "-nodefaults", "-no-user-config", "-display", "none", "-nic", "none",
                   "-kernel", image.kernel, "-initrd", image.initrd,
                   "-append", "root=/dev/vda rw console=ttyS0 fsck.mode=skip",
                   "-drive", f"file={disk},if=virtio,format=qcow2,cache=unsafe,discard=unmap",
                   "-qmp", f"unix:{path['qmp']},server=on,wait=off",
                   "-device", "virtio-serial-pci"]
        for name in CHANNELS:
            command += ["-chardev", f"socket,id={name},path={path[name]},server=on,wait=off"]
        command += ["-serial", "chardev:console", "-device", "virtconsole,chardev=journal",
                    "-device", "virtserialport,chardev=root,name=org.velmora.root",
                    "-device", "virtserialport,chardev=user,name=org.velmora.user"]
        if not reboot:
            command.append("-no-reboot")  # a restart ends QEMU, so a wrong one is seen
        if incoming:
            command += ["-S", "-incoming", f"exec:cat {incoming}"]
        self.stderr = open(os.path.join(folder, "qemu.log"), "wb")
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=self.stderr,
                                        stderr=subprocess.STDOUT)
        self.streams = {}
        for name in (*CHANNELS, "qmp"):
            if not _wait_for_path(path[name], self.process, 30):
                raise RuntimeError("QEMU did not start: " + self.qemu_log())
        self.qmp = Qmp(path["qmp"])
        for name in CHANNELS:
            self.streams[name] = Stream(path[name], os.path.join(folder, f"{name}.log"))
        self.console, self.journal = self.streams["console"], self.streams["journal"]
        self.root, self.user = Shell(self.streams["root"]), Shell(self.streams["user"])
        if incoming:
            # Paused until the state is in and the host reads every channel.
            while self.qmp.execute("query-status")["status"] == "inmigrate":
                time.sleep(0.02)
            self.qmp.execute("cont")

    def qemu_log(self):
        with open(os.path.join(self.folder, "qemu.log"), errors="replace") as log:
            return log.read()[-2000:]

    def save(self, state):
        """Stops the machine and writes its whole state to a file."""
        self.qmp.execute("stop")
        self.qmp.execute("migrate", uri=f"exec:cat > {state}")
        while True:
            status = self.qmp.execute("query-migrate").get("status")
            if status == "completed":
                return
            if status in ("failed", "cancelled"):
                raise RuntimeError(f"saving the machine {status}: " + self.qemu_log())
            time.sleep(0.05)

    def wait_exit(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process.poll() is None:
            try:
                self.qmp.execute("quit")
            except (OSError, RuntimeError):
                pass
            if self.wait_exit(10) is None:
                self.process.kill()
                self.process.wait()
        for stream in self.streams.values():
            stream.close()
        self.qmp.close()
        self.stderr.close()
