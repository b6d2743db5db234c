#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Listens on the accessibility bus as a screen reader does and counts what it hears.

It registers with the accessibility registry for the events a screen reader asks for (focus,
window, object state, children, property, text, selection and active-descendant changes), so
that an application's bridge sends them, and counts every event signal that reaches it. For a
focus or active-descendant event it reads the name and role of the object the event is about,
as a screen reader does before it speaks.

SIGUSR1 writes the counts so far to the file given with --counts and starts new ones; SIGTERM
writes them and ends. Prints "ready" on standard output once registered.

Needs python3-dbus and python3-gi (see bench/README.md) and a session bus on which the
accessibility bus launcher (at-spi-bus-launcher) can be reached.
"""
import argparse
import collections
import json
import signal
import sys

import dbus
import dbus.bus
import dbus.mainloop.glib
from gi.repository import GLib

EVENTS = [
    "focus:",
    "window:",
    "object:state-changed",
    "object:children-changed",
    "object:property-change",
    "object:text-changed",
    "object:text-caret-moved",
    "object:text-selection-changed",
    "object:selection-changed",
    "object:active-descendant-changed",
    "object:visible-data-changed",
    "object:bounds-changed",
    "document:",
]
INTERFACES = ["Object", "Window", "Focus", "Document"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--counts", required=True, help="file the counts are written to (JSON)")
    args = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    session = dbus.SessionBus()
    launcher = session.get_object("org.a11y.Bus", "/org/a11y/bus")
    address = launcher.GetAddress(dbus_interface="org.a11y.Bus")
    bus = dbus.bus.BusConnection(str(address))

    counts = collections.Counter()
    queries = collections.Counter()

    def read_back(sender, path):
        # What a screen reader reads before it speaks: name and role, asked without waiting.
        obj = bus.get_object(sender, path, introspect=False)
        for method in ("Name", "Role"):
            if method == "Name":
                obj.Get("org.a11y.atspi.Accessible", "Name", dbus_interface="org.freedesktop.DBus.Properties",
                        reply_handler=lambda *_: None, error_handler=lambda *_: None)
            else:
                obj.GetRole(dbus_interface="org.a11y.atspi.Accessible",
                            reply_handler=lambda *_: None, error_handler=lambda *_: None)
            queries[method] += 1

    def on_message(_bus, message):
        if message.get_type() != 4:  # signals only
            return
        interface = message.get_interface() or ""
        if not interface.startswith("org.a11y.atspi.Event."):
            return
        kind = interface.rsplit(".", 1)[1] + ":" + (message.get_member() or "")
        counts[kind] += 1
        if kind.startswith("Focus:") or message.get_member() == "ActiveDescendantChanged":
            read_back(message.get_sender(), message.get_path())

    for interface in INTERFACES:
        bus.add_match_string("type='signal',interface='org.a11y.atspi.Event.%s'" % interface)
    bus.add_message_filter(on_message)

    registry = bus.get_object("org.a11y.atspi.Registry", "/org/a11y/atspi/registry")
    for event in EVENTS:
        registry.RegisterEvent(event, dbus.Array([], signature="s"), "",
                               dbus_interface="org.a11y.atspi.Registry")

    def write(reset):
        with open(args.counts, "w") as out:
            json.dump({"total": sum(counts.values()), "events": dict(counts), "queries": dict(queries)}, out)
        if reset:
            counts.clear()
            queries.clear()

    loop = GLib.MainLoop()

    def on_usr1():
        write(True)
        return True

    def on_term():
        write(False)
        loop.quit()
        return False

    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGUSR1, on_usr1)
    GLib.unix_signal_add(GLib.PRIORITY_HIGH, signal.SIGTERM, on_term)
    print("ready", flush=True)
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
