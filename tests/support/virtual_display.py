# SPDX-License-Identifier: MIT
"""A virtual X display that is surely this test's own.

Many tests start displays on one machine at the same time. Letting Xvfb pick
the lowest free number (-displayfd) makes them all contend for the same few
numbers, and a server can report a number and then end, having found the lock
of one that is just shutting down. So the number is drawn at random from a
wide range, and the display counts as ours only when its lock file names our
server and its socket is there; otherwise another number is tried.
"""
import os
import random
import subprocess
import tempfile
import time

LOCK = "/tmp/.X{}-lock"
SOCKET = "/tmp/.X11-unix/X{}"


def _owned_by(number, pid):
    try:
        with open(LOCK.format(number)) as lock:
            return int(lock.read().strip() or 0) == pid and os.path.exists(SOCKET.format(number))
    except (OSError, ValueError):
        return False


def start_xvfb(arguments, attempts=20, **options):
    """Starts `Xvfb :N ARGUMENTS...` and returns (process, ":N"). Raises
    RuntimeError with the servers' own words when no display could be had."""
    failures = []
    for _ in range(attempts):
        number = random.randrange(1000, 60000)
        if os.path.exists(LOCK.format(number)) or os.path.exists(SOCKET.format(number)):
            continue
        log = tempfile.TemporaryFile()
        process = subprocess.Popen(["Xvfb", f":{number}", *arguments], stdout=subprocess.DEVNULL, stderr=log,
                                   **options)
        deadline = time.monotonic() + 20
        while process.poll() is None and time.monotonic() < deadline:
            if _owned_by(number, process.pid):
                log.close()
                return process, f":{number}"
            time.sleep(0.02)
        if process.poll() is None:
            process.kill()
        process.wait()
        log.seek(0)
        failures.append(f":{number}: " + log.read().decode(errors="replace").strip()[-300:])
        log.close()
        time.sleep(random.uniform(0.05, 0.3))
    raise RuntimeError("no virtual display could be had:\n" + "\n".join(failures))
