# SPDX-License-Identifier: MIT
"""A session bus of a program's own on which the accessibility bus's address is answered
late: only once the check releases the answer, so that the program's window is up and
active before the toolkit's bridge to the accessibility bus is, as now and then on a busy
machine. The answer is the session's real accessibility bus, so that the session's screen
reader hears the program once its bridge is up.

Run as a script (by LateAccessibilityBus), it owns org.a11y.Bus on the bus at argv[1],
says "ready" on standard output, and answers where the accessibility bus is once a line
comes on standard input."""

import os
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS_NAME, BUS_PATH = "org.a11y.Bus", "/org/a11y/bus"
INTERFACES = """<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>"""
REQUEST_NAME_DO_NOT_QUEUE = 4


class LateAccessibilityBus:
    """The private session bus and the service on it, both ended with the session."""

    def __init__(self, session):
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
        session.processes.append(self.daemon)
        self.address = self.daemon.stdout.readline().strip()
        self.service = subprocess.Popen(
            [sys.executable, os.path.abspath(__file__), self.address],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        session.processes.append(self.service)
        ready = self.service.stdout.readline().strip()
        if ready != "ready":
            raise AssertionError(f"the late accessibility bus did not start ({ready!r})")

    def answer_when(self, condition, timeout):
        """Releases the answer, from a thread, once condition() holds (or timeout s pass)."""
        def wait_then_answer():
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                try:
                    if condition():
                        break
                except Exception:  # noqa: BLE001 - the window is not there yet
                    pass
                time.sleep(0.05)
            self.service.stdin.write("answer\n")
            self.service.stdin.flush()
        threading.Thread(target=wait_then_answer, daemon=True).start()


def serve(bus_address):
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    real_address = session.call_sync(BUS_NAME, BUS_PATH, BUS_NAME, "GetAddress", None,
                                     GLib.VariantType("(s)"), 0, -1, None).unpack()[0]
    connection = Gio.DBusConnection.new_for_address_sync(
        bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    held, answered = [], []

    def on_call(_connection, _sender, _path, _interface, _method, _parameters, invocation):
        if answered:
            invocation.return_value(GLib.Variant("(s)", (real_address,)))
        else:
            held.append(invocation)

    def on_property(*_):
        return GLib.Variant("b", True)

    for interface in Gio.DBusNodeInfo.new_for_xml(INTERFACES).interfaces:
        connection.register_object(BUS_PATH, interface, on_call, on_property, None)
    connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "RequestName", GLib.Variant("(su)", (BUS_NAME, REQUEST_NAME_DO_NOT_QUEUE)),
                         GLib.VariantType("(u)"), 0, -1, None)
    print("ready", flush=True)

    def on_line(*_):
        answered.append(True)
        for invocation in held:
            invocation.return_value(GLib.Variant("(s)", (real_address,)))
        held.clear()
        return False

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, on_line)
    GLib.MainLoop().run()


if __name__ == "__main__":
    serve(sys.argv[1])
