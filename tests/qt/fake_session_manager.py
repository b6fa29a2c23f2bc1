#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A fake session manager of one desktop on the session bus, with the bus
name, object path, interface and method signatures of the real one. It
prints one line on standard output when it is ready and one for each call:

    ready
    call METHOD ARG...

usage: fake_session_manager.py DESKTOP BEHAVIOUR
DESKTOP: gnome, mate, cinnamon, kde, xfce, lxqt. BEHAVIOUR: what each call does:
    ok              answer at once
    error:NAME:TEXT answer with the error NAME and its text
    cancel          answer, then send ShutdownCancelled (Xfce's signal)
    late:SECONDS    answer after that long
    silent          never answer
    lacking         answer that there is no such method
"""
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

# desktop: bus name, path, interface, {method: input signature}, whether it
# has Xfce's ShutdownCancelled signal. MATE's and Cinnamon's managers keep
# GNOME's name; beside the Request calls without a dialog they have a
# Shutdown (and Cinnamon a Reboot) that shows one.
MANAGERS = {
    "gnome": ("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
              {"Shutdown": "", "Reboot": "", "Logout": "u"}, False),
    "mate": ("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
             {"Shutdown": "", "RequestShutdown": "", "RequestReboot": "", "Logout": "u"}, False),
    "cinnamon": ("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager",
                 {"Shutdown": "", "Reboot": "", "RequestShutdown": "", "RequestReboot": "", "Logout": "u"}, False),
    "kde": ("org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface", {"logout": "iii"}, False),
    "xfce": ("org.xfce.SessionManager", "/org/xfce/SessionManager", "org.xfce.Session.Manager",
             {"Shutdown": "b", "Restart": "b", "Logout": "bb"}, True),
    "lxqt": ("org.lxqt.session", "/LXQtSession", "org.lxqt.session", {"powerOff": "", "reboot": "", "logout": ""},
             False),
}


def say(*words):
    print(*words, flush=True)


def words(value):
    if isinstance(value, dbus.Boolean):
        return "true" if value else "false"
    return str(value)


def main():
    desktop, behaviour = sys.argv[1], sys.argv[2]
    name, path, interface, methods, cancels = MANAGERS[desktop]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    loop = GLib.MainLoop()

    def answer(self, method, arguments, reply, error):
        say("call", method, *(words(a) for a in arguments))
        if desktop == "lxqt":
            return  # LXQt's methods never answer
        if behaviour == "ok":
            reply()
        elif behaviour.startswith("error:"):
            _, error_name, text = behaviour.split(":", 2)
            error(dbus.exceptions.DBusException(text, name=error_name))
        elif behaviour == "lacking":
            error(dbus.exceptions.DBusException("No such method " + method,
                                                name="org.freedesktop.DBus.Error.UnknownMethod"))
        elif behaviour == "cancel":
            reply()
            GLib.timeout_add(200, lambda: (self.ShutdownCancelled(), False)[1])
        elif behaviour.startswith("late:"):
            GLib.timeout_add(int(float(behaviour.split(":")[1]) * 1000), lambda: (reply(), False)[1])
        # silent: the call is never answered

    def handler(method, signature):
        # dbus-python reads the arguments' names: one named parameter each.
        names = [f"a{i}" for i in range(len(list(dbus.Signature(signature))))]
        scope = {"answer": answer}
        exec(f"def {method}(self, {''.join(n + ', ' for n in names)}reply=None, error=None):\n"
             f"    answer(self, '{method}', [{', '.join(names)}], reply, error)\n", scope)
        return dbus.service.method(interface, in_signature=signature, out_signature="",
                                   async_callbacks=("reply", "error"))(scope[method])

    members = {method: handler(method, signature) for method, signature in methods.items()}
    if cancels:
        def ShutdownCancelled(self):
            pass
        members["ShutdownCancelled"] = dbus.service.signal(interface, signature="")(ShutdownCancelled)
    Manager = dbus.service.InterfaceType("Manager", (dbus.service.Object,), members)

    keep = dbus.service.BusName(name, bus)
    manager = Manager(bus, path)
    signal.signal(signal.SIGTERM, lambda *_: loop.quit())
    say("ready")
    loop.run()
    del keep, manager


main()
