# SPDX-License-Identifier: MIT
"""GNOME's compositor: mutter as a Wayland-only compositor on a private Xvfb. Where it
has a nested mode (mutter 43, 48) it runs nested there (its output is one X window),
input goes through XTEST to that Xvfb, which mutter hands on as real Wayland pointer and
keyboard events, and screenshots read that Xvfb's root window. Mutter 50 has none: it
runs headless with its development kit (DevkitMutterSession), whose viewer shows
mutter's screen on the Xvfb, and input goes to mutter through its remote desktop
interface. Mutter offers no interface to read its windows, so they are read from the
program's own protocol trace (WAYLAND_DEBUG=client): which toplevels it has, their
titles and sizes and which of them has the keyboard. Where a window stands is found by
pointing at it: the pointer goes where the screen differs from the empty desktop until
the trace says it is over the window, and at which point of it. Mutter does not draw
title bars for Wayland windows: the toolkit draws its own."""

import glob
import json
import math
import os
import re
import shutil

import xwindows as x
from mutter_input import RemoteDesktopInput
from session import CheckFailed, Desktop, expect, run_tool, wait_until
from wayland_session import AT, EVENT, TRACE_LINE, WaylandNames, WaylandSession
from xwindows import Rect

DISPLAY_NAME = "kelvarin-mutter"
# What GNOME Shell sets of mutter's settings for a GNOME session, as it ships them
# (00_org.gnome.shell.gschema.override): among them, a modal dialog is attached to its
# window. Mutter nested alone has its schema's defaults, where it is not.
GNOME_SHELL_OVERRIDES = """\
[org.gnome.mutter:GNOME]
attach-modal-dialogs=true
edge-tiling=true
dynamic-workspaces=true
workspaces-only-on-primary=true
focus-change-on-pointer-rest=true
"""
SCHEMAS = "/usr/share/glib-2.0/schemas"
# PNG's fastest compression: the default takes seconds over mutter's shaded desktop.
CAPTURE = ["import", "-window", "root", "-quality", "10"]


WINDOWS_A_PROCESS = 10 ** 7  # more lines than any trace has
CHUNK = 32  # pixels compared at once when looking for the program on the screen
NOISE = 24  # the most a desktop pixel's channel changes between two frames
# The program's requests and events that tell of its toplevels, in either release's trace.
SURFACE_CREATED = re.compile(
    rf"-> xdg_wm_base{AT}\d+\.get_xdg_surface\(new id xdg_surface{AT}(\d+), wl_surface{AT}(\d+)\)")
TOPLEVEL_CREATED = re.compile(rf"-> xdg_surface{AT}(\d+)\.get_toplevel\(new id xdg_toplevel{AT}(\d+)\)")
TOPLEVEL_REQUEST = re.compile(rf"-> xdg_toplevel{AT}(\d+)\.(set_title|set_app_id|destroy)\((.*)\)$")
GEOMETRY = re.compile(rf"-> xdg_surface{AT}(\d+)\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\)")
REGION_ADD = re.compile(rf"-> wl_region{AT}(\d+)\.add\((-?\d+), (-?\d+), (\d+), (\d+)\)")
OPAQUE = re.compile(rf"-> wl_surface{AT}(\d+)\.set_opaque_region\(wl_region{AT}(\d+)\)")
KEYBOARD = re.compile(rf"{EVENT}wl_keyboard{AT}\d+\.(enter|leave)\(\d+, (?:wl_surface{AT}(\d+)|nil)")
POINTER_ENTER = re.compile(rf"{EVENT}wl_pointer{AT}\d+\.enter\(\d+, wl_surface{AT}(\d+), (-?[\d.]+), (-?[\d.]+)\)")
POINTER_LEAVE = re.compile(rf"{EVENT}wl_pointer{AT}\d+\.leave\(")
POINTING_STEP = 40  # px between the places tried when pointing at a window


class MutterSession(WaylandNames, x.XTestInput, Desktop):
    NAME = "mutter"
    # The desktop's name as its session gives it to programs (XDG_CURRENT_DESKTOP), for
    # the toolkit to choose its theme by; none for GNOME. There the toolkit (Qt 6.4) loads
    # its GTK theme, which starts GTK inside the program, with a Wayland connection and an
    # accessibility tree of its own beside the toolkit's, which this session cannot yet
    # tell apart from the program's.
    DESKTOP = None
    MINIMISE_KEY = "super+h"  # mutter's own binding

    def __init__(self, log_dir):
        super().__init__(log_dir)
        self.empty_desktop = None
        self.places = {}  # window: where its frame was found, until it is moved

    DISPLAY_NAME = DISPLAY_NAME

    def start(self):
        super().start()
        self.start_compositor(os.environ["XDG_RUNTIME_DIR"])
        os.environ["WAYLAND_DISPLAY"] = self.DISPLAY_NAME
        # The desktop drawn and standing still, to find windows on later.
        self.empty_desktop = self.still_screenshot(
            os.path.join(self.log_dir, "empty-desktop.png"), self.desktop_drawn, 20,
            "the compositor's desktop to be drawn")

    def start_compositor(self, runtime_dir):
        width, height = self.SCREEN
        env = dict(mutter_environment(runtime_dir),
                   MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{width}x{height}")
        self.spawn_mutter("--nested", env, runtime_dir)

    def spawn_mutter(self, mode, env, runtime_dir):
        """Mutter in mode (--nested, --devkit) as a Wayland-only compositor, once its
        socket is there."""
        self.spawn(["mutter", mode, "--wayland", "--no-x11",
                    f"--wayland-display={DISPLAY_NAME}"], "mutter.log", env=env)
        wait_until(lambda: os.path.exists(os.path.join(runtime_dir, DISPLAY_NAME)), 20,
                   "mutter's Wayland socket")

    @staticmethod
    def desktop_drawn(shot):
        """Mutter's desktop is shaded, where Xvfb's screen is black."""
        return len(set(shot.pixels[:3000])) > 3

    def program_environment(self, traced=False):
        """As the desktop's Wayland session has it, and always traced: the trace is where
        the windows are read from."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "QT_QPA_PLATFORM")}
        env.update(WAYLAND_DISPLAY=self.DISPLAY_NAME, XDG_SESSION_TYPE="wayland",
                   WAYLAND_DEBUG="client")
        if self.DESKTOP:
            env["XDG_CURRENT_DESKTOP"] = self.DESKTOP
        return env

    def program_output(self, log):
        return "".join(line for line in log.splitlines(keepends=True)
                       if not TRACE_LINE.match(line))

    # --- Window facts, from the program's trace ----------------------------------------

    def _toplevels(self, pid):
        """The program's live toplevels: {window: facts}, from its trace as far as it is
        written, read on from where the last look ended."""
        process = next((p for p in self.processes if p.pid == pid), None)
        if process is None:
            raise CheckFailed(f"no process {pid} was started in this session")
        if not hasattr(process, "trace"):
            process.trace = Trace(pid)
        with open(process.log_path, "rb") as log:
            log.seek(process.trace.read_up_to)
            written = log.read()
        process.trace.read(written)
        return process.trace.toplevels()

    def _facts(self, window):
        facts = self._toplevels_quiet(window // WINDOWS_A_PROCESS).get(window)
        if facts is None:
            raise CheckFailed(f"no window {window} on the screen")
        return facts

    def _toplevels_quiet(self, pid):
        try:
            return self._toplevels(pid)
        except (CheckFailed, OSError):
            return {}

    def windows_of(self, pid):
        return list(self._toplevels(pid))

    def title(self, window):
        return self._facts(window)["title"]

    def app_id(self, window):
        return self._facts(window)["app_id"]

    def input_focus(self):
        for process in self.processes:
            if process.poll() is not None:  # its trace ends with the keyboard it last had
                continue
            for window, facts in self._toplevels_quiet(process.pid).items():
                if facts["focused"]:
                    return window
        return None

    def frame_rect(self, window):
        """Where the window's surface, with the title bar the toolkit draws, stands on the
        screen."""
        facts = self._facts(window)
        if window not in self.places:
            self.places[window] = self._find_by_pointing(window)
        place = self.places[window]
        return Rect(place[0], place[1], facts["geometry"][2], facts["geometry"][3])

    def forget_place(self, window):
        """The window may have moved: where it stands is found anew."""
        self.places.pop(window, None)

    def client_rect(self, window):
        facts = self._facts(window)
        expect(facts["client"], f"the program named no client area for window {window}")
        frame = self.frame_rect(window)
        left, top, width, height = facts["client"]
        gx, gy = facts["geometry"][:2]
        return Rect(frame.x + left - gx, frame.y + top - gy, width, height)

    def _find_by_pointing(self, window):
        """Where a window stands, which may be over another of the program's (mutter puts
        a modal box over the middle of its window): the pointer comes onto the places where
        the screen shows the program, each from a place where it shows the desktop, from
        their middle outwards, until the program's trace says it entered this window's
        surface, and at which point of it (wl_pointer.enter). Only entering counts: mutter
        43 holds back the motion events within a surface until a button or key comes. The
        pointer goes back where it was afterwards."""
        pid = window // WINDOWS_A_PROCESS
        surface = self._facts(window)["surface"]
        trace = next(p for p in self.processes if p.pid == pid).trace
        read = lambda: self._toplevels(pid) is not None

        def point_at():
            shot = self.still_screenshot(os.path.join(self.log_dir, "finding-windows.png"))
            rows = self._changed_runs(shot)
            shown = [(px, py) for py in range(0, len(rows), POINTING_STEP)
                     for start, end in rows[py] for px in range(start + 2, end - 2, POINTING_STEP)]
            desktop = next(((0, py) for py, runs in enumerate(rows) if not runs), None)
            if not shown or desktop is None:
                return None
            middle = [sum(p[i] for p in shown) // len(shown) for i in (0, 1)]
            for px, py in sorted(shown, key=lambda p: abs(p[0] - middle[0]) + abs(p[1] - middle[1])):
                self.move_pointer(*desktop)
                try:
                    wait_until(lambda: read() and trace.pointer_surface is None, 1,
                               "the pointer to leave the program")
                    self.move_pointer(px, py)
                    wait_until(lambda: read() and trace.pointer_surface is not None, 1,
                               "the pointer to enter a window")
                except CheckFailed:
                    continue
                if trace.pointer_surface == surface:
                    gx, gy = self._facts(window)["geometry"][:2]
                    # The pixel the pointer is in: KWin 6 tells the middle of it (85.5).
                    local_x, local_y = (math.floor(v) for v in trace.pointer_at)
                    return (px - local_x + gx, py - local_y + gy)
            return None
        was = self.pointer()
        try:
            return wait_until(point_at, 20, f"the pointer to find window {window} on the screen")
        finally:
            self.move_pointer(*was)

    def _changed_runs(self, shot):
        """Row by row, the runs of columns [start, end) where the screen differs from the
        empty desktop by more than mutter's dithering of its shaded desktop, which changes
        from one frame to the next; stretches of CHUNK pixels alike are passed over
        whole."""
        empty = self.empty_desktop.pixels
        stride, chunk = shot.width * 3, CHUNK * 3
        rows = []
        for y in range(shot.height):
            row, base = shot.pixels[y * stride:(y + 1) * stride], empty[y * stride:(y + 1) * stride]
            runs, start = [], None
            if row != base:
                for offset in range(0, stride, chunk):
                    if row[offset:offset + chunk] == base[offset:offset + chunk]:
                        if start is not None:
                            runs.append((start, offset // 3))
                            start = None
                        continue
                    for at in range(offset, min(offset + chunk, stride), 3):
                        differs = max(abs(row[at + i] - base[at + i]) for i in range(3)) > NOISE
                        if differs and start is None:
                            start = at // 3
                        elif not differs and start is not None:
                            runs.append((start, at // 3))
                            start = None
                if start is not None:
                    runs.append((start, shot.width))
            rows.append(runs)
        return rows

    def parent_of(self, program, window):
        """The window that the program named as window's parent (xdg_toplevel.set_parent),
        found by the titles the program gave both; None when it named none."""
        toplevels = WaylandSession._toplevels(program.raw_output())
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

    def accessible_origin(self, program):
        return 0, 0

    # --- Acting as a person would ------------------------------------------------------

    def keyboard_left(self, window):
        """How often the keyboard has left the window so far."""
        surface = self._facts(window)["surface"]
        return next(p for p in self.processes
                    if p.pid == window // WINDOWS_A_PROCESS).trace.left.get(surface, 0)

    def minimise_by_key(self, box_window):
        """The compositor's own minimise key on the focused box, and whatever a person then
        does to have the box back: under mutter nothing (it minimises no modal box)."""
        self.key(self.MINIMISE_KEY)

    def close_window(self, window):
        """The close key of mutter's own bindings, Alt+F4, on the focused window."""
        expect(self.input_focus() == window, f"window {window} to be closed has not the keyboard")
        self.key("alt+F4")

    def capture(self, path):
        run_tool([*CAPTURE, path])

    def still_screenshot(self, path, showing=lambda shot: True, seconds=10,
                         what="the screen to stand still"):
        """The screen once it stands still, showing what showing(shot) asks: a window that
        mutter shows with an animation stands where the pointer finds it only once the
        animation is over."""
        shots = [self.screenshot(path)]
        wait_until(lambda: shots.append(self.screenshot(path)) or
                   (shots[-1].pixels == shots[-2].pixels and showing(shots[-1])), seconds, what)
        return shots[-1]

    def screenshot(self, path):
        return x.Screenshot(path, self.capture)


class DevkitMutterSession(MutterSession):
    """Mutter from 50 on, which has no nested mode: headless, with its development kit's
    viewer (mutter-devkit) on the private Xvfb. The viewer shows the virtual monitor that
    it has mutter make for it, at the viewer's size, one pixel to one, through PipeWire;
    screenshots are that part of Xvfb's root window. Input goes to mutter straight,
    through its remote desktop interface (mutter_input.py): the viewer, handed X's input,
    now and then passed none of it on until mutter's screen next changed, so that a
    pointer moved over a still screen reached no window."""

    def screen_in_device_pixels(self):
        return tuple(size + room for size, room in zip(self.SCREEN, VIEWER_ROOM))

    def start_compositor(self, runtime_dir):
        self.spawn(["pipewire"], "pipewire.log")
        wait_until(lambda: os.path.exists(os.path.join(runtime_dir, "pipewire-0")), 20,
                   "PipeWire's socket")
        self.spawn(["wireplumber"], "wireplumber.log")  # links the viewer to the monitor
        # The viewer, a GTK program, stays off the accessibility bus, which is the
        # program's alone. Mutter's cursor theme is an empty folder, so that it draws no
        # pointer, nor the viewer into its picture: screenshots show the screen without
        # the pointer, as Xvfb's do.
        no_cursors = os.path.join(runtime_dir, "no-cursors")
        os.makedirs(no_cursors, exist_ok=True)
        env = dict(mutter_environment(runtime_dir), GTK_A11Y="none", XCURSOR_PATH=no_cursors)
        self.spawn_mutter("--devkit", env, runtime_dir)
        viewer = wait_until(lambda: x.windows_titled(VIEWER_TITLE), 30,
                            "mutter's development kit viewer")[0]
        self.screen_origin = self._fit_viewer(viewer)
        # X's pointer off the viewer, which then hands none of it on to mutter.
        x.move_pointer(*(size - 1 for size in self.screen_in_device_pixels()))
        self.input = RemoteDesktopInput()
        # Mutter's pointer put where X's starts on the nested session's Xvfb, the
        # screen's middle, so that the session knows where it is.
        self.move_pointer(self.SCREEN[0] // 2, self.SCREEN[1] // 2)

    def pointer(self):
        return self.input.pointer()

    def move_pointer(self, px, py):
        self.input.move_pointer(px, py)

    def click(self, px, py):
        self.input.click(px, py)

    def drag(self, from_x, from_y, to_x, to_y):
        self.input.drag(from_x, from_y, to_x, to_y)

    def key(self, *names):
        self.input.key(*names)

    def _fit_viewer(self, viewer):
        """Sizes the viewer so that mutter's screen in it is SCREEN (the virtual monitor
        follows the viewer's size); returns where that screen's corner stands on Xvfb."""
        shown = wait_until(lambda: self._screen_in_viewer(viewer), 30,
                           "the viewer to show mutter's screen")
        frame = viewer_geometry(viewer)
        run_tool(["xdotool", "windowsize", "--sync", str(viewer),
                  str(frame.width + self.SCREEN[0] - shown.width),
                  str(frame.height + self.SCREEN[1] - shown.height)])

        def fitted():
            shown = self._screen_in_viewer(viewer)
            return (shown if shown and (shown.width, shown.height) == self.SCREEN
                    and virtual_monitor_size() == self.SCREEN else None)
        shown = wait_until(fitted, 30, f"mutter's screen to be {self.SCREEN} in the viewer "
                           f"(shown at {shown} in {frame} first)")
        return shown.x, shown.y

    def _screen_in_viewer(self, viewer):
        """Where the viewer shows mutter's screen, dark within the viewer's light frame and
        header bar (whose title is dark too, but short): the longest dark runs along the
        viewer's middle row and column; None while the viewer shows no such screen."""
        frame = viewer_geometry(viewer)
        shot = x.Screenshot(os.path.join(self.log_dir, "viewer.png"), super().capture)
        dark = lambda place: max(shot.device_pixel(*place)) < DARK
        row, column = frame.y + frame.height // 2, frame.x + frame.width // 2
        left, width = longest_run(dark, [(px, row) for px in range(
            frame.x, min(frame.x + frame.width, shot.width))])
        top, height = longest_run(dark, [(column, py) for py in range(
            frame.y, min(frame.y + frame.height, shot.height))])
        shown = Rect(left[0], top[1], width, height) if width and height else None
        # Until the viewer has drawn its frame, its window is dark all over.
        inside = shown and frame.x < shown.x and frame.y < shown.y and (
            shown.x + shown.width < frame.x + frame.width and
            shown.y + shown.height < frame.y + frame.height)
        return shown if inside else None

    def capture(self, path):
        width, height = self.SCREEN
        left, top = self.screen_origin
        run_tool([*CAPTURE, "-crop", f"{width}x{height}+{left}+{top}", "+repage", path])


VIEWER_TITLE = "Mutter Development Kit"
VIEWER_ROOM = (64, 128)  # Xvfb's screen beyond mutter's, for the viewer's frame and header
DARK = 128  # every channel of mutter's desktop below this; the viewer's frame is lighter
VIRTUAL_MONITOR = re.compile(r"Virtual remote monitor.*?Current mode\W*(\d+)x(\d+)@", re.S)


def longest_run(holds, places):
    """The first place of the longest run of places where holds, and its length."""
    best, start, length = (None, 0), None, 0
    for place in places + [None]:
        if place is not None and holds(place):
            start, length = start or place, length + 1
            continue
        if length > best[1]:
            best = (start, length)
        start, length = None, 0
    return best


def viewer_geometry(viewer):
    fields = dict(line.split("=", 1) for line in
                  run_tool(["xdotool", "getwindowgeometry", "--shell", str(viewer)]).split())
    return Rect(*(int(fields[name]) for name in ("X", "Y", "WIDTH", "HEIGHT")))


def virtual_monitor_size():
    """The size of the monitor that mutter made for its viewer, as mutter tells it."""
    made = VIRTUAL_MONITOR.search(run_tool(["gdctl", "show"]))
    return (int(made.group(1)), int(made.group(2))) if made else None


def session_for_installed_mutter(log_dir):
    """Nested on Xvfb where mutter can be, else with its development kit's viewer there."""
    if "--nested" in run_tool(["mutter", "--help"]):
        return MutterSession(log_dir)
    return DevkitMutterSession(log_dir)


def mutter_environment(runtime_dir):
    """Mutter as it runs in a GNOME session, with GNOME Shell's settings of it."""
    return dict(os.environ, XDG_CURRENT_DESKTOP="GNOME",
                GSETTINGS_SCHEMA_DIR=gnome_shell_schemas(runtime_dir))


def gnome_shell_schemas(runtime_dir):
    """A folder of mutter's settings schemas with GNOME Shell's overrides compiled in, which
    mutter reads before the system's (GSETTINGS_SCHEMA_DIR)."""
    folder = os.path.join(runtime_dir, "gnome-shell-schemas")
    os.makedirs(folder, exist_ok=True)
    for schema in glob.glob(os.path.join(SCHEMAS, "org.gnome.mutter*.gschema.xml")):
        shutil.copy(schema, folder)
    with open(os.path.join(folder, "00_org.gnome.shell.gschema.override"), "w") as out:
        out.write(GNOME_SHELL_OVERRIDES)
    run_tool(["glib-compile-schemas", "--strict", folder])
    return folder


class Trace:
    """What a program's protocol trace has told so far of its toplevels. A window is named
    by the process and the line of its trace that made it, as the protocol reuses the
    numbers of objects gone."""

    def __init__(self, pid):
        self.pid, self.read_up_to, self.lines = pid, 0, 0
        self.surfaces, self.regions, self.numbers, self.live = {}, {}, {}, {}
        # A window without the toolkit's title bar names its opaque region before it is
        # made a toplevel.
        self.opaque = {}  # surface: its client area
        self.focused = None
        self.left = {}  # surface: how often the keyboard has left it
        self.pointer_surface, self.pointer_at = None, None  # where the pointer last entered

    def read(self, written):
        complete = written[:written.rfind(b"\n") + 1]
        self.read_up_to += len(complete)
        for line in complete.decode("utf-8", errors="replace").splitlines():
            self.lines += 1
            self._line(line)

    def _line(self, line):
        if (made := SURFACE_CREATED.search(line)):
            self.surfaces[made.group(1)] = made.group(2)
        elif (made := TOPLEVEL_CREATED.search(line)):
            window = self.pid * WINDOWS_A_PROCESS + self.lines
            self.numbers[made.group(2)] = window
            self.live[window] = {"xdg_surface": made.group(1),
                                 "surface": self.surfaces.get(made.group(1)), "title": None,
                                 "app_id": None, "geometry": None,
                                 "client": self.opaque.get(self.surfaces.get(made.group(1)))}
        elif (request := TOPLEVEL_REQUEST.search(line)):
            window = self.numbers.get(request.group(1))
            if window is None:
                return
            if request.group(2) == "destroy":
                self.live.pop(window, None)
                del self.numbers[request.group(1)]
            elif request.group(2) == "set_title":
                self.live[window]["title"] = json.loads(request.group(3))
            else:
                self.live[window]["app_id"] = json.loads(request.group(3))
        elif (geometry := GEOMETRY.search(line)):
            for facts in self.live.values():
                if facts["xdg_surface"] == geometry.group(1):
                    facts["geometry"] = [int(v) for v in geometry.groups()[1:]]
        elif (added := REGION_ADD.search(line)):
            self.regions[added.group(1)] = [int(v) for v in added.groups()[1:]]
        elif (opaque := OPAQUE.search(line)):
            self.opaque[opaque.group(1)] = self.regions.get(opaque.group(2))
            for facts in self.live.values():
                if facts["surface"] == opaque.group(1):
                    facts["client"] = self.regions.get(opaque.group(2))
        elif (keyboard := KEYBOARD.search(line)):
            self.focused = keyboard.group(2) if keyboard.group(1) == "enter" else None
            if keyboard.group(1) == "leave":
                self.left[keyboard.group(2)] = self.left.get(keyboard.group(2), 0) + 1
        elif (entered := POINTER_ENTER.search(line)):
            self.pointer_surface = entered.group(1)
            self.pointer_at = (float(entered.group(2)), float(entered.group(3)))
        elif POINTER_LEAVE.search(line):
            self.pointer_surface = None

    def toplevels(self):
        return {window: dict(facts, focused=self.focused is not None and
                             facts["surface"] == self.focused)
                for window, facts in self.live.items()
                if facts["title"] is not None and facts["geometry"] is not None}
