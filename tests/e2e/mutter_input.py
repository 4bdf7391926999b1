# SPDX-License-Identifier: MIT
"""Pointer and keys handed straight to mutter through its remote desktop interface
(org.gnome.Mutter.RemoteDesktop on the session bus), as a remote desktop server does:
the pointer at places of mutter's monitor (through a screen cast of it, by which the
interface maps them), the buttons as evdev codes, the keys as X keysyms, which mutter
types with its own keymap. Mutter takes them as a person's input: its key bindings and
the program's windows get them alike. The remote desktop session lasts as long as this
process's connection to the bus."""

import ctypes

from gi.repository import Gio, GLib

from session import expect

REMOTE_DESKTOP = ("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
SCREEN_CAST = ("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")
BUTTON_LEFT = 0x110  # BTN_LEFT, linux/input-event-codes.h
DRAG_STEPS = 8  # as the X sessions drag
CALL_MILLISECONDS = 10000
# Key names as xdotool takes them ("alt+F4"), turned into keysyms by Xlib's own table.
XLIB = ctypes.CDLL("libX11.so.6")
XLIB.XStringToKeysym.argtypes = [ctypes.c_char_p]
XLIB.XStringToKeysym.restype = ctypes.c_ulong


# xdotool's own names for the modifiers, which are no keysyms' names.
MODIFIERS = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "super": "Super_L",
             "meta": "Meta_L"}


def keysym(name):
    value = XLIB.XStringToKeysym(MODIFIERS.get(name, name).encode())
    expect(value != 0, f"no keysym named {name!r}")
    return value


class RemoteDesktopInput:
    """The session's input through mutter: places in mutter's logical pixels."""

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        session = self._call(REMOTE_DESKTOP, "org.gnome.Mutter.RemoteDesktop",
                             "CreateSession")[0]
        self.session = (REMOTE_DESKTOP[0], session)
        session_id = self._call(self.session, "org.freedesktop.DBus.Properties", "Get",
                                GLib.Variant("(ss)", ("org.gnome.Mutter.RemoteDesktop.Session",
                                                      "SessionId")))[0]
        cast = self._call(SCREEN_CAST, "org.gnome.Mutter.ScreenCast", "CreateSession",
                          GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                    GLib.Variant("s", session_id)},)))[0]
        # The primary monitor ("" names it), mutter's only one here.
        self.stream = self._call((SCREEN_CAST[0], cast), "org.gnome.Mutter.ScreenCast.Session",
                                 "RecordMonitor", GLib.Variant("(sa{sv})", ("", {})))[0]
        self._session_call("Start")
        self.at = None  # where the pointer was last put

    def _call(self, target, interface, method, arguments=None):
        return self.bus.call_sync(target[0], target[1], interface, method, arguments, None,
                                  Gio.DBusCallFlags.NONE, CALL_MILLISECONDS, None).unpack()

    def _session_call(self, method, signature=None, *arguments):
        variant = GLib.Variant(signature, arguments) if signature else None
        self._call(self.session, "org.gnome.Mutter.RemoteDesktop.Session", method, variant)

    def pointer(self):
        return self.at

    def move_pointer(self, px, py):
        self._session_call("NotifyPointerMotionAbsolute", "(sdd)", self.stream, px, py)
        self.at = (px, py)

    def _button(self, pressed):
        self._session_call("NotifyPointerButton", "(ib)", BUTTON_LEFT, pressed)

    def click(self, px, py):
        self.move_pointer(px, py)
        self._button(True)
        self._button(False)

    def drag(self, from_x, from_y, to_x, to_y):
        """Button 1 pressed at one place, moved in steps to another and let go there."""
        self.move_pointer(from_x, from_y)
        self._button(True)
        for step in range(1, DRAG_STEPS + 1):
            self.move_pointer(from_x + (to_x - from_x) * step // DRAG_STEPS,
                              from_y + (to_y - from_y) * step // DRAG_STEPS)
        self._button(False)

    def key(self, *names):
        """Each of names ("Tab", "alt+F4"): its keys pressed in order, let go in reverse."""
        for name in names:
            keys = [keysym(part) for part in name.split("+")]
            for value in keys:
                self._session_call("NotifyKeyboardKeysym", "(ub)", value, True)
            for value in reversed(keys):
                self._session_call("NotifyKeyboardKeysym", "(ub)", value, False)
