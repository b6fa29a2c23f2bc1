#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A fake logind on a private system bus: the Manager's questions are
answered "yes", and every power call is only recorded, one line in the
file LOG, never carried out:

    logind METHOD ARG...

usage: fake_logind.py LOG   (prints "ready" once it has its name)
"""
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"


class Logind(dbus.service.Object):
    def __init__(self, bus, log):
        self.log = log
        super().__init__(bus, "/org/freedesktop/login1")

    def record(self, *words):
        with open(self.log, "a") as file:
            file.write(" ".join(["logind", *(str(w) for w in words)]) + "\n")

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanPowerOff(self):
        return "yes"

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanReboot(self):
        return "yes"

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanSuspend(self):
        return "no"

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanHibernate(self):
        return "no"

    @dbus.service.method(MANAGER, in_signature="", out_signature="s")
    def CanHybridSleep(self):
        return "no"

    @dbus.service.method(MANAGER, in_signature="b", out_signature="")
    def PowerOff(self, interactive):
        self.record("PowerOff", bool(interactive))

    @dbus.service.method(MANAGER, in_signature="b", out_signature="")
    def Reboot(self, interactive):
        self.record("Reboot", bool(interactive))

    @dbus.service.method(MANAGER, in_signature="s", out_signature="")
    def TerminateSession(self, session):
        self.record("TerminateSession", session)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    loop = GLib.MainLoop()
    name = dbus.service.BusName("org.freedesktop.login1", bus)
    logind = Logind(bus, sys.argv[1])
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    print("ready", flush=True)
    loop.run()
    del name, logind


main()
