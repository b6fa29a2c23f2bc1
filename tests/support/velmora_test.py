# SPDX-License-Identifier: MIT
"""What the Python test drivers share: checks and their outcome, waiting,
the recording fake tools, private D-Bus buses, and the private namespaces in
which the machine's power helpers are recorders.

Standard library only: the drivers run under Debian's /usr/bin/python3 (for
its dbus, gi and Xlib modules) as well as under CMake's Python.
"""
import contextlib
import os
import select
import shutil
import subprocess
import sys
import tempfile
import threading
import time

TITLE = "Velmora1.0.20140808"  # the main window's caption at start-up
ADDRESS = "http://www.velmora.example/?qq=VelmoraKit1.0.20140808"  # the maker's page the program opens
# Every tool the Linux program starts, and of them those that act on the machine.
TOOLS = ["systemctl", "loginctl", "shutdown", "xdg-open", "gio"]
POWER_TOOLS = ["systemctl", "loginctl", "shutdown"]
# Every program of this machine that could end the session or power it off;
# in a test's private mount namespace each is a recorder.
POWER_HELPERS = ["/usr/bin/systemctl", "/usr/bin/loginctl", "/usr/sbin/shutdown", "/usr/sbin/poweroff",
                 "/usr/sbin/reboot", "/usr/sbin/halt", "/usr/bin/pkexec", "/usr/bin/xfce4-session-logout",
                 "/usr/lib/x86_64-linux-gnu/xfce4/session/xfsm-shutdown-helper"]
SKIP = 77  # the status ctest counts as skipped
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

failures = []
START = time.monotonic()
_output = threading.Lock()  # some drivers check from several threads


def say(text):
    """A line of the run's log, after the seconds since it started."""
    with _output:
        print(f"{time.monotonic() - START:6.1f}s {text}", flush=True)


def check(condition, what):
    """Logs what was checked and whether it held; a failure is counted and
    the run goes on. Returns the condition."""
    say(("ok   " if condition else "FAIL ") + what)
    if not condition:
        with _output:
            failures.append(what)
    return condition


def finish(passed=None):
    """The run's exit status: 1 after any failed check (and says how many),
    else 0 (and says `passed`, if given)."""
    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    if passed:
        print(passed, flush=True)
    return 0


def wait_for(condition, timeout, interval=0.05):
    """Calls condition until it returns something true or timeout seconds
    have passed; returns its last value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


@contextlib.contextmanager
def scratch(prefix):
    """A new temporary folder, removed with everything in it afterwards."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        yield folder
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def stop_all(processes):
    """Ends the processes, the last started first: politely, then by force
    (a killed Xvfb leaves its lock and socket behind, which the next servers
    of other tests race for)."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def fake_tools(bin_dir, log, answers=None, tools=TOOLS):
    """Recording fakes of the tools the program starts, in bin_dir: each
    appends its name and arguments to log as one line, then runs the shell
    command answers gives for it, if any."""
    os.makedirs(bin_dir, exist_ok=True)
    for tool in tools:
        path = os.path.join(bin_dir, tool)
        with open(path, "w") as script:
            script.write(f"#!/bin/sh\nprintf '%s\\n' \"{tool} $*\" >> '{log}'\n")
            script.write((answers or {}).get(tool, "") + "\n")
        os.chmod(path, 0o755)


def read_lines(path):
    """The lines of a log that may not be there yet."""
    try:
        with open(path) as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


def start_bus(processes, folder=None, kind="session", services=False, env=None):
    """A private dbus-daemon, added to processes; returns its address.
    folder: where a bus of our own kind ("session" or "system") listens, on
    which anyone may own any name and see everything (services: with the
    session's standard service folders, for activation); None: a session bus
    with the system's own session configuration."""
    if folder is None:
        arguments = ["--session"]
    else:
        config = os.path.join(folder, f"{kind}.conf")
        with open(config, "w") as file:
            file.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN" '
                       '"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                       f'<busconfig><type>{kind}</type><listen>unix:tmpdir={folder}</listen>'
                       + ("<standard_session_servicedirs/>" if services else "") +
                       '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                       '<allow eavesdrop="true"/><allow own="*"/></policy></busconfig>\n')
        arguments = ["--config-file=" + config]
    read_end, write_end = os.pipe()
    daemon = subprocess.Popen(["dbus-daemon", *arguments, "--nofork", "--nopidfile", f"--print-address={write_end}"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              env=dict(os.environ, **(env or {})))
    processes.append(daemon)
    os.close(write_end)
    ready, _, _ = select.select([read_end], [], [], 20)
    address = os.read(read_end, 4096).decode().strip() if ready else ""
    os.close(read_end)
    if not address:
        stop_all([daemon])
        raise RuntimeError(f"the {kind} dbus-daemon did not start")
    return address


class Rerun:
    """The outcome of running this script again in new namespaces."""

    def __init__(self, inside, made=True, status=None):
        self.inside = inside  # this is the run inside them
        self.made = made  # outside: the namespaces could be made (else nothing ran)
        self.status = status  # outside: the run's exit status


_INSIDE = "VELMORA_TEST_NAMESPACES"


def rerun_in_namespaces(namespaces):
    """Runs this script again, with the same interpreter and arguments,
    under `unshare NAMESPACES...`, and waits for it. In that run inside the
    namespaces this returns at once with inside set."""
    if os.environ.get(_INSIDE):
        # Tells the outer run that the namespaces were made.
        open(os.environ[_INSIDE], "w").close()
        return Rerun(inside=True)
    with tempfile.TemporaryDirectory(prefix="velmora-namespaces-") as marks:
        made = os.path.join(marks, "made")
        try:
            status = subprocess.run(["unshare", *namespaces, sys.executable, *sys.argv],
                                    env=dict(os.environ, **{_INSIDE: made})).returncode
        except OSError as error:
            status = None
            print(f"unshare: {error}", flush=True)
        return Rerun(inside=False, made=os.path.exists(made), status=status)


def cover_power_helpers(folder):
    """Inside a private mount namespace: binds a recorder over each power
    helper there is, which appends "PATH ARGUMENTS" to a log and fails.
    Returns the log's path; raises RuntimeError where a helper is not the
    recorder afterwards."""
    log = os.path.join(folder, "power-helpers.log")
    recorder = os.path.join(folder, "power-helper")
    text = f"#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >> '{log}'\nexit 1\n"
    with open(recorder, "w") as script:
        script.write(text)
    os.chmod(recorder, 0o755)
    for helper in POWER_HELPERS:
        if os.path.exists(helper):
            subprocess.run(["mount", "--bind", recorder, helper], check=True)
            with open(helper) as bound:
                if bound.read() != text:
                    raise RuntimeError(f"{helper} could not be replaced by its recorder")
    return log


def accessible_application(pyatspi):
    """The program on the accessibility bus (its application, found by the
    main window's title), or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        child = desktop.getChildAtIndex(i)
        if child is not None and any(child.getChildAtIndex(j).name == TITLE for j in range(child.childCount)):
            return child
    return None
