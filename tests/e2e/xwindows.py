# SPDX-License-Identifier: MIT
"""What the X server and the window manager say about windows, input sent as a person
would (XTEST through xdotool), and screenshots read back as pixels."""

import re
import subprocess

from session import CheckFailed, run_tool


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __eq__(self, other):
        return (self.x, self.y, self.width, self.height) == \
            (other.x, other.y, other.width, other.height)

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def moved(self, dx, dy):
        return Rect(self.x + dx, self.y + dy, self.width, self.height)

    def overlaps(self, other):
        return (self.x < other.x + other.width and other.x < self.x + self.width and
                self.y < other.y + other.height and other.y < self.y + self.height)


def windows_of(pid):
    """The mapped top-level client windows that the process shows."""
    out = run_tool(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)],
                   check=False)
    return [int(line) for line in out.split()]


def client_rect(window):
    """The window's client area on the screen, as the X server has it."""
    out = run_tool(["xwininfo", "-id", str(window)])
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", out).group(1))
    return Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))


def property_text(window, name):
    """A text property of the window, or None when it has none."""
    out = run_tool(["xprop", "-id", str(window), "-notype", name], check=False)
    match = re.search(r'=\s*"(.*)"\s*$', out)
    return match.group(1) if match else None


def title(window):
    return property_text(window, "_NET_WM_NAME")


def transient_for(window):
    out = run_tool(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], check=False)
    match = re.search(r"window id # (0x[0-9a-f]+)", out)
    return int(match.group(1), 16) if match else None


def input_focus():
    return int(run_tool(["xdotool", "getwindowfocus", "-f"]).strip())


def pointer():
    out = run_tool(["xdotool", "getmouselocation", "--shell"])
    fields = dict(line.split("=", 1) for line in out.split())
    return int(fields["X"]), int(fields["Y"])


def move_pointer(x, y):
    # --sync waits for the pointer to move, and would wait in vain where it already is.
    if pointer() != (x, y):
        run_tool(["xdotool", "mousemove", "--sync", str(x), str(y)])


def click(x, y):
    move_pointer(x, y)
    run_tool(["xdotool", "click", "1"])


def drag(from_x, from_y, to_x, to_y, steps=8):
    """Button 1 pressed at one place, moved in steps to another and let go there."""
    move_pointer(from_x, from_y)
    run_tool(["xdotool", "mousedown", "1"])
    for step in range(1, steps + 1):
        move_pointer(from_x + (to_x - from_x) * step // steps, from_y + (to_y - from_y) * step // steps)
    run_tool(["xdotool", "mouseup", "1"])


def key(*names):
    run_tool(["xdotool", "key", "--clearmodifiers", *names])


class XTestInput:
    """A session's pointer and keys: real input events through XTEST on its X server.
    The session gives places in its own pixels, input_scale device pixels each."""

    input_scale = 1

    def pointer(self):
        px, py = pointer()
        return px // self.input_scale, py // self.input_scale

    def move_pointer(self, px, py):
        move_pointer(px * self.input_scale, py * self.input_scale)

    def click(self, px, py):
        click(px * self.input_scale, py * self.input_scale)

    def drag(self, from_x, from_y, to_x, to_y):
        scale = self.input_scale
        drag(from_x * scale, from_y * scale, to_x * scale, to_y * scale)

    def key(self, *names):
        key(*names)


def move_window(window, x, y):
    run_tool(["xdotool", "windowmove", "--sync", str(window), str(x), str(y)])


def resize_window(window, width, height):
    run_tool(["xdotool", "windowsize", str(window), str(width), str(height)])


def close_through_window_manager(window):
    """The window manager's close, as its close box does: WM_DELETE_WINDOW to the client."""
    run_tool(["wmctrl", "-i", "-c", hex(window)])


def wm_class(window):
    """The class part of WM_CLASS, by which X11 shells find the desktop entry."""
    out = run_tool(["xprop", "-id", str(window), "-notype", "WM_CLASS"], check=False)
    names = re.findall(r'"([^"]*)"', out)
    return names[1] if len(names) == 2 else None


PPM_HEADER = re.compile(rb"P6\s+(\d+)\s+(\d+)\s+255\s")


class Screenshot:
    """The whole screen, kept as a PNG in the run's folder and read back as RGB pixels.
    capture writes the PNG to the path it is given; scale is device pixels to a logical
    pixel, and pixel() and region() take logical coordinates."""

    def __init__(self, path, capture=lambda path: run_tool(["import", "-window", "root", path]),
                 scale=1):
        self.path, self.scale = path, scale
        capture(path)
        ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                             check=True, timeout=20).stdout
        # The pixels start after one blank past the header, and may start with bytes
        # that are blanks themselves.
        header = PPM_HEADER.match(ppm)
        if header is None:
            raise CheckFailed(f"unexpected screenshot format in {path}")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = ppm[header.end():]
        if len(self.pixels) != self.width * self.height * 3:
            raise CheckFailed(f"{len(self.pixels)} bytes of pixels in {path}, for "
                              f"{self.width}x{self.height}")

    def device_pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])

    def pixel(self, x, y):
        return self.device_pixel(x * self.scale, y * self.scale)

    def region(self, rect):
        """The pixels of rect, row by row, as {(x, y) relative to rect: (r, g, b)}."""
        return {(x, y): self.pixel(rect.x + x, rect.y + y)
                for y in range(rect.height) for x in range(rect.width)}



def property_numbers(window, name):
    """A CARDINAL or other numeric property of the window as a list, empty when it has none."""
    out = run_tool(["xprop", "-id", str(window), name], check=False)
    match = re.search(r"=\s*(.*)$", out.strip())
    return [int(value, 0) for value in match.group(1).split(",")] if match else []


def property_atoms(window, name):
    """An ATOM list property of the window as names, empty when it has none."""
    out = run_tool(["xprop", "-id", str(window), name], check=False)
    match = re.search(r"=\s*(.*)$", out.strip())
    return [atom.strip() for atom in match.group(1).split(",")] if match else []


def title_bar_rect(window):
    """Where the window manager draws the window's title bar: the frame above the client."""
    left, right, top, _ = property_numbers(window, "_NET_FRAME_EXTENTS")
    client = client_rect(window)
    return Rect(client.x - left, client.y - top, client.width + left + right, top)


def windows_titled(name):
    """The mapped windows whose title is exactly name."""
    out = run_tool(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$"],
                   check=False)
    return [int(line) for line in out.split()]
