# SPDX-License-Identifier: MIT
"""The Wayland session: sway, nested on a private Xvfb (its output is one X window there,
drawn without a GPU). Input goes through XTEST to that Xvfb, and sway hands it on as real
Wayland pointer and keyboard events; windows are read from sway's tree over its IPC;
screenshots come from the compositor through grim. Who is whose parent is read from the
program's own protocol trace (WAYLAND_DEBUG=client), as sway does not tell it."""

import glob
import json
import os
import re

import xwindows as x
from session import CheckFailed, Desktop, expect, run_tool, wait_until
from xwindows import Rect

SWAY_CONFIG = """\
xwayland disable
output * resolution {width}x{height} position 0 0 scale {scale}
output * bg #000000 solid_color
default_border none
default_floating_border none
floating_minimum_size 1 x 1
focus_follows_mouse no
# Windows are floating, so that each client chooses its own size, as on X11.
for_window [app_id=".*"] floating enable
# The close key most desktops have.
bindsym Mod1+F4 kill
"""
# A line of libwayland's trace: "[  1234.567]  -> object@id.request(...)" or an event.
# Objects are traced as interface@id by Debian 12's libwayland and as interface#id, after
# the name of the event queue, by Debian 13's: "[ 1.234] {Default Queue}  -> xdg_toplevel#35...".
# Debian 14's (libwayland 1.26) gives the clock time instead of the milliseconds:
# "[07:35:12.643874] {Default Queue}  -> ...".
TRACE_LINE = re.compile(r"^\[(?:\s*\d+\.\d{3}|\d{2}:\d{2}:\d{2}\.\d{6})\] ")
AT = "[@#]"  # between an interface's name and an object's number, in either release's trace
# An event's name, after the time and, in Debian 13's trace, the queue's name.
EVENT = r"\] (?:\{[^}]*\} )?"
TOPLEVEL_CREATED = re.compile(rf"-> xdg_surface{AT}\d+\.get_toplevel\(new id xdg_toplevel{AT}(\d+)\)")
TOPLEVEL_REQUEST = re.compile(rf"-> xdg_toplevel{AT}(\d+)\.(set_title|set_parent|destroy)\((.*)\)$")


class WaylandNames:
    """What a Wayland window is called: one title (there is no second, older one as on
    X11), and the app id, which names the desktop entry without its suffix."""

    def titles(self, window):
        return [self.title(window)]

    @staticmethod
    def app_id_expected(entry):
        return entry["file name"].removesuffix(".desktop")


class WaylandSession(WaylandNames, x.XTestInput, Desktop):
    NAME = "wayland"

    def __init__(self, log_dir, scale=1):
        super().__init__(log_dir)
        self.scale = scale
        self.wayland_display = None

    @property
    def input_scale(self):
        """XTEST moves the pointer in the output's device pixels."""
        return self.scale

    def screen_in_device_pixels(self):
        return tuple(size * self.scale for size in self.SCREEN)

    def display_server(self):
        return self.compositor

    def start(self):
        super().start()
        runtime_dir = os.environ["XDG_RUNTIME_DIR"]
        config = os.path.join(runtime_dir, "sway.config")
        width, height = self.screen_in_device_pixels()
        with open(config, "w") as out:
            out.write(SWAY_CONFIG.format(width=width, height=height, scale=self.scale))
        env = dict(os.environ, WLR_BACKENDS="x11", WLR_X11_OUTPUTS="1", WLR_RENDERER="pixman")
        self.compositor = self.spawn(["sway", "--config", config], "sway.log", env=env)
        socket = wait_until(lambda: glob.glob(os.path.join(runtime_dir, "sway-ipc.*.sock")),
                            20, "sway's IPC socket")[0]
        os.environ["SWAYSOCK"] = socket
        self.wayland_display = wait_until(
            lambda: [os.path.basename(p) for p in glob.glob(os.path.join(runtime_dir, "wayland-*"))
                     if not p.endswith(".lock")], 20, "sway's Wayland socket")[0]
        os.environ["WAYLAND_DISPLAY"] = self.wayland_display  # for grim
        wait_until(lambda: self._outputs_ready(width, height), 20, "sway's output")

    def _outputs_ready(self, width, height):
        outputs = json.loads(run_tool(["swaymsg", "--raw", "-t", "get_outputs"]))
        return any(o.get("active") and o["current_mode"]["width"] == width and
                   o["current_mode"]["height"] == height and o["scale"] == self.scale
                   for o in outputs)

    def program_environment(self, traced=False):
        """As a Wayland session has it: no X display, and no platform chosen for Qt. A
        traced program writes its protocol requests too, for parent_of(); the trace slows
        the program down, so it is asked for only where needed."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "SWAYSOCK", "QT_QPA_PLATFORM")}
        env.update(WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland")
        if traced:
            env["WAYLAND_DEBUG"] = "client"
        return env

    def program_output(self, log):
        """What the program wrote, without the protocol trace asked for above."""
        return "".join(line for line in log.splitlines(keepends=True)
                       if not TRACE_LINE.match(line))

    # --- Window facts, from sway's tree ----------------------------------------------

    def _views(self):
        views = []

        def walk(node):
            if node.get("pid") is not None and node.get("type") in ("con", "floating_con"):
                views.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(json.loads(run_tool(["swaymsg", "--raw", "-t", "get_tree"])))
        return views

    def _view(self, window):
        for view in self._views():
            if view["id"] == window:
                return view
        raise CheckFailed(f"sway has no window {window}")

    def windows_of(self, pid):
        return [view["id"] for view in self._views() if view["pid"] == pid and view["visible"]]

    def title(self, window):
        return self._view(window)["name"]

    def app_id(self, window):
        return self._view(window)["app_id"]

    def client_rect(self, window):
        view = self._view(window)
        outer, inner = view["rect"], view["window_rect"]
        return Rect(outer["x"] + inner["x"], outer["y"] + inner["y"],
                    inner["width"], inner["height"])

    def floating(self, window):
        return self._view(window)["type"] == "floating_con"

    def parent_of(self, program, window):
        """The window that the program named as window's parent (xdg_toplevel.set_parent),
        found by the titles the program gave both; None when it named none."""
        expect(program.traced, "the program was not started traced, as parent_of() needs")
        toplevels = self._toplevels(program.raw_output())
        title = self.title(window)
        named = [t for t in toplevels.values() if t["title"] == title]
        expect(len(named) == 1, f"{len(named)} toplevels titled {title!r} in the protocol trace")
        parent = toplevels.get(named[0]["parent"])
        if parent is None:
            return None
        for other in self.windows_of(program.pid):
            if self.title(other) == parent["title"]:
                return other
        raise CheckFailed(f"the parent, titled {parent['title']!r}, is not on the screen")

    @staticmethod
    def _toplevels(trace):
        """The program's live toplevels from its trace: {object id: {title, parent id}}."""
        toplevels = {}
        for line in trace.splitlines():
            if (created := TOPLEVEL_CREATED.search(line)):
                toplevels[created.group(1)] = {"title": None, "parent": None}
            elif (request := TOPLEVEL_REQUEST.search(line)):
                number, name, argument = request.groups()
                if name == "destroy":
                    toplevels.pop(number, None)
                elif name == "set_title":
                    toplevels[number]["title"] = json.loads(argument)
                else:
                    parent = re.fullmatch(rf"xdg_toplevel{AT}(\d+)", argument)
                    toplevels[number]["parent"] = parent.group(1) if parent else None
        return toplevels

    def input_focus(self):
        focused = [view["id"] for view in self._views() if view["focused"]]
        return focused[0] if focused else None

    def accessible_origin(self, program):
        """A Wayland client does not know where its window is on the screen: it reports
        places in the window."""
        return 0, 0

    # --- Acting as a person and the compositor would ----------------------------------

    def _command(self, window, command):
        out = json.loads(run_tool(["swaymsg", "--raw", f"[con_id={window}] {command}"]))
        expect(all(reply.get("success") for reply in out), f"sway: {command}: {out}")

    def move_window(self, window, px, py):
        self._command(window, f"move position {px} {py}")
        wait_until(lambda: (self.client_rect(window).x, self.client_rect(window).y) == (px, py),
                   10, f"window {window} to move to {px}, {py}")

    def resize_window(self, window, width, height):
        self._command(window, f"resize set width {width} px height {height} px")

    def activate_window(self, window):
        """The compositor's focus moved to the window, as a click or Alt+Tab moves it."""
        self._command(window, "focus")

    def close_window(self, window):
        """The compositor's close request (xdg_toplevel.close), as a close button sends it."""
        self._command(window, "kill")

    def screenshot(self, path):
        return x.Screenshot(path, lambda target: run_tool(["grim", target]), self.scale)
