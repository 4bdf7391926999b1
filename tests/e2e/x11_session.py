# SPDX-License-Identifier: MIT
"""The X11 session: Xvfb with openbox. Windows are X windows, read as the X server and the
window manager have them; input goes through XTEST; screenshots read the root window."""

import os

import xwindows as x
from session import Desktop, run_tool, wait_until


class X11Session(x.XTestInput, Desktop):
    NAME = "x11"

    def start(self):
        super().start()
        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_until(lambda: "window id #" in run_tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]),
                   10, "openbox to manage the screen")

    def program_environment(self, traced=False):
        return dict(os.environ)  # the X server tells all about windows without a trace

    def program_output(self, log):
        return log

    # --- Window facts -------------------------------------------------------------------

    def windows_of(self, pid):
        return x.windows_of(pid)

    def titles(self, window):
        """Every name the window system holds for the window's title."""
        return [x.title(window), x.property_text(window, "WM_NAME")]

    def title(self, window):
        return x.title(window)

    def app_id(self, window):
        return x.wm_class(window)

    @staticmethod
    def app_id_expected(entry):
        """What app_id() must read for the desktop entry (a dict of its keys) to apply."""
        return entry.get("StartupWMClass")

    def client_rect(self, window):
        return x.client_rect(window)

    def parent_of(self, program, window):
        return x.transient_for(window)

    def input_focus(self):
        return x.input_focus()

    def accessible_origin(self, program):
        """Where the accessibility tree's coordinates of the program's window start."""
        client = self.client_rect(program.window)
        return client.x, client.y

    # --- Acting on windows as a person and the window manager would --------------------

    def move_window(self, window, px, py):
        x.move_window(window, px, py)

    def resize_window(self, window, width, height):
        x.resize_window(window, width, height)

    def minimise_window(self, window):
        """The window manager's minimise (WM_CHANGE_STATE to iconic), as its button does."""
        run_tool(["xdotool", "windowminimize", str(window)])

    def activate_window(self, window):
        """Activation through the window manager (_NET_ACTIVE_WINDOW), as a task bar asks
        for it; a minimised window is restored."""
        run_tool(["wmctrl", "-i", "-a", hex(window)])

    def close_window(self, window):
        """The window manager's close, as its close box does: WM_DELETE_WINDOW."""
        x.close_through_window_manager(window)

    def screenshot(self, path):
        return x.Screenshot(path)
