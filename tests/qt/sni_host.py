#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A small StatusNotifier watcher and host on the session bus, as a desktop
panel would run them. It takes the watcher's name, registers itself as the
one host, and prints one line on standard output for each event:

    ready
    item SERVICE PATH     an item registered (PATH is where its object is)
    gone SERVICE          a registered item left the bus

It runs until it is terminated; the test talks to the items itself.
"""
import os
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
PROPERTIES = "org.freedesktop.DBus.Properties"


def say(*words):
    print(*words, flush=True)


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        self.bus = bus
        self.items = {}  # service -> (owner, path)
        self.hosts = set()
        super().__init__(bus, PATH)
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged", "org.freedesktop.DBus",
                                "org.freedesktop.DBus", "/org/freedesktop/DBus")

    @dbus.service.method(WATCHER, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names its bus name, or only the path of its object on the
        # connection that calls.
        if service.startswith("/"):
            name, path = str(sender), str(service)
        else:
            name, path = str(service), "/StatusNotifierItem"
        owner = self.bus.get_name_owner(name) if not name.startswith(":") else name
        self.items[name] = (owner, path)
        say("item", name, path)
        self.StatusNotifierItemRegistered(name + path)

    @dbus.service.method(WATCHER, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierHost(self, service, sender=None):
        self.hosts.add(str(service))
        self.StatusNotifierHostRegistered()

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def values(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array([n + p for n, (_, p) in self.items.items()], signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(bool(self.hosts)),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.values()[str(name)]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.values() if interface == WATCHER else {}

    # Qt reads the host's property through an interface it introspects, so
    # the properties must be in the description too.
    @dbus.service.method("org.freedesktop.DBus.Introspectable", in_signature="", out_signature="s",
                         path_keyword="object_path", connection_keyword="connection")
    def Introspect(self, object_path, connection):
        description = super().Introspect(object_path, connection)
        properties = ('<property name="RegisteredStatusNotifierItems" type="as" access="read"/>'
                      '<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>'
                      '<property name="ProtocolVersion" type="i" access="read"/>')
        marker = f'<interface name="{WATCHER}">'
        return description.replace(marker, marker + properties)

    def name_owner_changed(self, name, old, new):
        if new:
            return
        for service, (owner, _) in list(self.items.items()):
            if name in (service, owner):
                del self.items[service]
                say("gone", service)
                self.StatusNotifierItemUnregistered(service)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    # The object first: an item may call it as soon as the name appears.
    watcher = Watcher(bus)
    if bus.request_name(WATCHER, dbus.bus.NAME_FLAG_DO_NOT_QUEUE) != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
        sys.exit("sni_host: the watcher's name is taken")
    host = f"org.kde.StatusNotifierHost-{os.getpid()}"
    bus.request_name(host, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    watcher.RegisterStatusNotifierHost(host, sender=bus.get_unique_name())
    loop = GLib.MainLoop()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
    say("ready")
    loop.run()


if __name__ == "__main__":
    main()
