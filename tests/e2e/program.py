# SPDX-License-Identifier: MIT
"""One running copy of the installed program, driven and read only from outside: the
session (X11 or Wayland) for its windows and input, AT-SPI for what a screen reader hears."""

import os
import subprocess

import atspi_tree as tree
from session import CheckFailed, expect, wait_until
from xwindows import Rect

WINDOW_TITLE = "Functions"
BOX_TITLE = "Kelvarin"
BUTTONS = ("Average", "Kilograms", "Lines", "Format")  # left to right, and the tab order
BUTTON_PLACES = {  # in the client area, in pixels
    "Average": Rect(8, 16, 73, 33),
    "Kilograms": Rect(96, 16, 73, 33),
    "Lines": Rect(184, 16, 73, 33),
    "Format": Rect(272, 16, 73, 33),
}
BOX_ROLES = {"alert", "dialog"}
START_SECONDS = 20  # a cold start on a busy two-core machine
REPLY_SECONDS = 10


class Kelvarin:
    # Where the window shows its buttons, in the client area: a window grown for a large
    # interface font shows them elsewhere (see checks.py).
    button_places = BUTTON_PLACES

    def __init__(self, session, binary, arguments=(), log_name="kelvarin.log", traced=False,
                 cpus=None, environment=None):
        """traced: the session may watch how the program speaks to the display server, as
        some window facts (a box's parent on Wayland) need. cpus: the processors that all
        the program's threads run on (all by default). environment: variables of the
        desktop beyond the session's, such as the toolkit reads."""
        self.session, self.traced = session, traced
        pin = None if cpus is None else (lambda: os.sched_setaffinity(0, cpus))
        env = {**session.program_environment(traced), **(environment or {})}
        self.process = session.spawn([binary, *arguments], log_name, preexec_fn=pin, env=env)
        self.pid = self.process.pid
        try:
            self.window = wait_until(self._main_window, START_SECONDS,
                                     f"a window titled {WINDOW_TITLE!r}")
            self.app = wait_until(self._registered_app, START_SECONDS,
                                  "the program's four buttons on the accessibility bus")
        except BaseException:
            self.kill()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()

    def kill(self):
        self.session.end(self.process)

    def raw_output(self):
        with open(self.process.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def output(self):
        """What the program wrote on its standard output and error."""
        return self.session.program_output(self.raw_output())

    # --- Windows, as the window system has them -----------------------------------------

    def _main_window(self):
        self._expect_running()
        for window in self.session.windows_of(self.pid):
            if self.session.title(window) == WINDOW_TITLE:
                return window
        return None

    def client_rect(self):
        return self.session.client_rect(self.window)

    def box_windows(self):
        return [w for w in self.session.windows_of(self.pid) if w != self.window]

    def wait_until_focused(self, window, what):
        wait_until(lambda: self.session.input_focus() == window, REPLY_SECONDS,
                   f"the keyboard focus on {what}")

    # --- The accessibility tree ---------------------------------------------------------

    def _registered_app(self):
        self._expect_running()
        app = tree.application(self.pid)
        return app if app is not None and len(self._buttons_of(app)) == len(BUTTONS) else None

    def main_node(self):
        for node in tree.children(self.app):
            if node.name == WINDOW_TITLE:
                return node
        raise CheckFailed(f"no {WINDOW_TITLE!r} among {[tree.describe(n) for n in tree.children(self.app)]}")

    def _buttons_of(self, app):
        for node in tree.children(app):
            if node.name == WINDOW_TITLE:
                return {b.name: b for b in tree.descendants(node) if tree.role(b) == "push button"}
        return {}

    def buttons(self):
        return self._buttons_of(self.app)

    def button_rects(self):
        return {name: tree.extents(node) for name, node in self.buttons().items()}

    def focused_buttons(self):
        return [name for name, node in self.buttons().items() if "focused" in tree.states(node)]

    def boxes(self):
        return [node for node in tree.children(self.app) if tree.role(node) in BOX_ROLES]

    @staticmethod
    def box_text(box):
        """The box's message: the text of its labels, exactly as the program gave it."""
        return "\n".join(n.name for n in tree.descendants(box)
                         if tree.role(n) == "label" and n.name)

    def box_texts(self):
        return [self.box_text(box) for box in self.boxes()]

    # --- Acting as a person would -------------------------------------------------------

    def click_button(self, name):
        """A click on the centre of the button, where the window shows it."""
        client = self.client_rect()
        self.session.click(*self.button_places[name].moved(client.x, client.y).centre())

    def press_accessibly(self, name):
        """The button's press action, as a screen reader or a switch-access tool invokes it;
        waits until the program has carried the press out (the button is up again)."""
        node = self.buttons()[name]
        expect(node.queryAction().doAction(0), f"the press action of {name!r} was refused")
        wait_until(lambda: "pressed" not in tree.states(self.buttons()[name]), REPLY_SECONDS,
                   f"{name!r} to be up again after its press")

    def focus_accessibly(self, name):
        """Gives the button the keyboard focus, as a screen reader asks for it
        (Component.GrabFocus); waits until the program reports it focused."""
        expect(self.buttons()[name].queryComponent().grabFocus(),
               f"the program refused the focus for {name!r}")
        wait_until(lambda: self.focused_buttons() == [name], REPLY_SECONDS, f"{name!r} focused")

    def wait_for_box(self, text):
        """Waits until exactly one box is open, showing text; returns its X window."""
        wait_until(lambda: self.box_texts() == [text], REPLY_SECONDS,
                   f"one box reading {text!r} (open boxes' texts)")
        window = wait_until(lambda: self.box_windows(), REPLY_SECONDS, "the box's window")
        expect(len(window) == 1, f"one box window expected, found {len(window)}")
        return window[0]

    def dismiss_box(self, window):
        """Return, as a person presses it on the open box; waits until that box has gone."""
        self.wait_until_focused(window, "the box")
        self.session.key("Return")
        wait_until(lambda: window not in self.box_windows(), REPLY_SECONDS, "the box to close")

    def dismiss_box_by_click(self, window):
        """A click on the open box's OK, where the box shows it; waits until the box has gone."""
        boxes = self.boxes()
        expect(len(boxes) == 1, f"one box expected, found {len(boxes)}")
        ok = [n for n in tree.descendants(boxes[0]) if tree.role(n) == "push button"]
        expect([n.name for n in ok] == ["OK"], f"the box's buttons are {[n.name for n in ok]}")
        # The tree's places are the toolkit's; within the box they hold on every display.
        place, frame = tree.extents(ok[0]), tree.extents(boxes[0])
        client = self.session.client_rect(window)
        self.session.click(*place.moved(client.x - frame.x, client.y - frame.y).centre())
        wait_until(lambda: window not in self.box_windows(), REPLY_SECONDS, "the box to close")

    def wait_until_no_box(self):
        wait_until(lambda: not self.boxes() and not self.box_windows(), REPLY_SECONDS,
                   "every box to be closed")

    def close_and_wait(self, close, seconds=REPLY_SECONDS):
        """Closes the window with close(window) and returns the process's exit status."""
        close(self.window)
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"the program still runs {seconds} s after its window was closed")

    def _expect_running(self):
        status = self.process.poll()
        if status is not None:
            raise CheckFailed(f"the program ended with status {status}: {self.output()!r}")
