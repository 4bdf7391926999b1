# SPDX-License-Identifier: MIT
"""KDE's compositor: kwin_wayland, nested on a private Xvfb (its output is one X window
there), read and driven as the mutter session is (mutter_session.py): windows from the
program's protocol trace, their places found by pointing at them, input through XTEST.
KWin draws the title bars with KDE's own decoration, Breeze, as a Plasma desktop has it,
and asks the toolkit for none (xdg-decoration, server side); without a decoration plugin
KWin 5 would draw none, and KWin 6 would have the toolkit draw its own, as under
mutter."""

import os
import shutil

import xwindows as x
from mutter_session import MutterSession
from session import wait_until

DISPLAY_NAME = "kelvarin-kwin"


class KWinSession(MutterSession):
    NAME = "kwin"
    DISPLAY_NAME = DISPLAY_NAME
    DESKTOP = "KDE"
    MINIMISE_KEY = "super+Next"  # KWin's own binding, Meta+PgDown

    def minimise_by_key(self, box_window, minimise=None):
        """KWin's own minimise key on the focused box (or minimise() instead), and, once
        KWin has taken the keyboard from it, Alt+Tab, with which a person brings a
        minimised window back: KWin 5 minimises the box alone and the program brings it
        straight back, KWin 6 minimises the window with it and Alt+Tab brings both back."""
        left = self.keyboard_left(box_window)
        (minimise or (lambda: x.key(self.MINIMISE_KEY)))()
        wait_until(lambda: self.keyboard_left(box_window) > left, 10,
                   "KWin to take the keyboard from the box it minimises")
        x.key("alt+Tab")

    @staticmethod
    def desktop_drawn(shot):
        return True  # black, as Xvfb's screen is; standing still is enough

    def start_compositor(self, runtime_dir):
        width, height = self.SCREEN
        # The installed binary carries a file capability (cap_sys_resource), which a
        # container may not grant: exec then fails with "Operation not permitted". A
        # copy without it runs the same compositor.
        binary = shutil.copy("/usr/bin/kwin_wayland", os.path.join(runtime_dir, "kwin_wayland"))
        home = os.path.join(runtime_dir, "kwin-home")  # its settings, not the user's
        os.makedirs(home, exist_ok=True)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        self.spawn([binary, "--x11-display", os.environ["DISPLAY"], "--width", str(width),
                    "--height", str(height), "--socket", DISPLAY_NAME], "kwin.log", env=env)
        wait_until(lambda: os.path.exists(os.path.join(runtime_dir, DISPLAY_NAME)), 30,
                   "KWin's Wayland socket")
