#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Turns the icon's pixel maps into PNG images, or checks that the images match them.

    tools/make-icons.py write   rewrite packaging/icons/*.png from the maps beside them, and
                                the pixels the program carries (icon_pixels.inc)
    tools/make-icons.py check   fail unless every PNG, and those pixels, show exactly their maps,
                                and the larger images are there at their sizes
    tools/make-icons.py render  rewrite the larger images from kelvarin.svg (rsvg-convert,
                                package librsvg2-bin), the outline at a weight for each size

Each map is a text file, one character a pixel, one line a row. The images are drawn
pixel by pixel, so they stay crisp at their own size; each may use only the colours of
its palette. A PNG is written as indexed colour with a transparent entry, and read back
only in that form (filter 0 on every row, as written here).
"""
import pathlib
import struct
import subprocess
import sys
import tempfile
import zlib

ICONS = pathlib.Path(__file__).resolve().parent.parent / "packaging" / "icons"
# The images built into the program, as pixels it can hand the toolkit without a decoder.
BUILT_IN = ["kelvarin-16", "kelvarin-32"]
BUILT_IN_PIXELS = ICONS / "icon_pixels.inc"

TRANSPARENT = "."
# The classic 16-colour palette, one letter a colour.
SIXTEEN_COLOURS = {
    "K": (0x00, 0x00, 0x00),  # black
    "N": (0x00, 0x00, 0x80),  # navy
    "g": (0x00, 0x80, 0x00),  # green
    "T": (0x00, 0x80, 0x80),  # teal
    "M": (0x80, 0x00, 0x00),  # maroon
    "P": (0x80, 0x00, 0x80),  # purple
    "O": (0x80, 0x80, 0x00),  # olive
    "S": (0xC0, 0xC0, 0xC0),  # silver
    "G": (0x80, 0x80, 0x80),  # grey
    "B": (0x00, 0x00, 0xFF),  # blue
    "L": (0x00, 0xFF, 0x00),  # lime
    "C": (0x00, 0xFF, 0xFF),  # aqua, the cyan of the title bar
    "R": (0xFF, 0x00, 0x00),  # red
    "F": (0xFF, 0x00, 0xFF),  # fuchsia
    "Y": (0xFF, 0xFF, 0x00),  # yellow
    "W": (0xFF, 0xFF, 0xFF),  # white
}
TWO_COLOURS = {key: SIXTEEN_COLOURS[key] for key in "KW"}

# map file stem: (size, palette)
IMAGES = {
    "kelvarin-32-mono": (32, TWO_COLOURS),
    "kelvarin-32": (32, SIXTEEN_COLOURS),
    "kelvarin-16": (16, SIXTEEN_COLOURS),
}

# The sizes that the icon theme asks for at least (48) and that software centres show,
# rendered from the scalable drawing, each with its outline as many pixels wide as suits
# it: scaled with the drawing, the outline would be a faint line at 48 and a heavy bar at
# 256. The line under the title bar is a little lighter than the outline.
RENDERED = {48: 1.5, 64: 1.75, 128: 2.5, 256: 4.0}
DRAWING_SIZE = 256  # the scalable drawing's view box
DIVIDER_WEIGHT = 0.8


def read_map(stem):
    size, palette = IMAGES[stem]
    rows = (ICONS / f"{stem}.txt").read_text().splitlines()
    if len(rows) != size or any(len(row) != size for row in rows):
        sys.exit(f"{stem}.txt: expected {size} rows of {size} pixels")
    for y, row in enumerate(rows):
        for x, pixel in enumerate(row):
            if pixel != TRANSPARENT and pixel not in palette:
                sys.exit(f"{stem}.txt:{y + 1}:{x + 1}: '{pixel}' is not in this image's palette")
    return rows


def entries(palette):
    """The PNG palette: the image's colours, then the transparent entry."""
    return list(palette) + [TRANSPARENT]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def encode(stem, rows):
    size, palette = IMAGES[stem]
    keys = entries(palette)
    index = {key: i for i, key in enumerate(keys)}
    colours = b"".join(bytes(palette.get(key, (0, 0, 0))) for key in keys)
    alpha = bytes(0 if key == TRANSPARENT else 255 for key in keys)
    scanlines = b"".join(b"\0" + bytes(index[p] for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
            + chunk(b"PLTE", colours)
            + chunk(b"tRNS", alpha)
            + chunk(b"IDAT", zlib.compress(scanlines, 9))
            + chunk(b"IEND", b""))


def decode(data):
    """The pixels of an indexed 8-bit PNG as rows of (r, g, b, a), or None if not one."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    position, chunks = 8, {}
    while position < len(data):
        (length,) = struct.unpack(">I", data[position:position + 4])
        kind = data[position + 4:position + 8]
        chunks[kind] = chunks.get(kind, b"") + data[position + 8:position + 8 + length]
        position += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour_type != 3:
        return None
    colours, alpha = chunks[b"PLTE"], chunks.get(b"tRNS", b"")
    scanlines = zlib.decompress(chunks[b"IDAT"])
    rows = []
    for y in range(height):
        line = scanlines[y * (width + 1):(y + 1) * (width + 1)]
        if line[0] != 0:
            return None
        rows.append([tuple(colours[3 * i:3 * i + 3]) + (alpha[i] if i < len(alpha) else 255,)
                     for i in line[1:]])
    return rows


def expected_pixels(stem, rows):
    palette = IMAGES[stem][1]
    return [[(0, 0, 0, 0) if p == TRANSPARENT else palette[p] + (255,) for p in row]
            for row in rows]


def normalised(pixels):
    """Every fully transparent pixel alike, whatever colour its entry carries."""
    return [[(0, 0, 0, 0) if p[3] == 0 else p for p in row] for row in pixels]


def built_in_pixels():
    """The C++ arrays of the built-in images, each pixel 0xAARRGGBB, row by row."""
    text = ["// SPDX-License-Identifier: MIT",
            "// Written by tools/make-icons.py from the pixel maps beside it; do not edit.",
            "// Each built-in image's pixels, row by row, as 0xAARRGGBB."]
    for stem in BUILT_IN:
        pixels = [p for row in expected_pixels(stem, read_map(stem)) for p in row]
        values = [f"0x{a:02X}{r:02X}{g:02X}{b:02X}" for r, g, b, a in pixels]
        name = stem.replace("-", "_")
        text.append(f"constexpr std::uint32_t {name}[] = {{")
        text += ["    " + ", ".join(values[i:i + 8]) + "," for i in range(0, len(values), 8)]
        text.append("};")
    return "\n".join(text) + "\n"


def png_size(data):
    """The width and height in a PNG's header, or None for what is no PNG."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n") or data[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", data[16:24])


def rendered(command):
    """Renders the larger images, or checks that each is a PNG of its size; the failures."""
    failures = 0
    for size, outline_pixels in RENDERED.items():
        png = ICONS / f"kelvarin-{size}.png"
        if command == "render":
            outline = outline_pixels * DRAWING_SIZE / size
            with tempfile.NamedTemporaryFile("w", suffix=".css") as style:
                style.write(f".outline {{ stroke-width: {outline:.3f} }}\n"
                            f".divider {{ stroke-width: {outline * DIVIDER_WEIGHT:.3f} }}\n")
                style.flush()
                subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                                "--stylesheet", style.name, "--output", str(png),
                                str(ICONS / "kelvarin.svg")], check=True)
        elif not png.exists() or png_size(png.read_bytes()) != (size, size):
            print(f"{png.name} is not a {size} x {size} PNG: run tools/make-icons.py render")
            failures += 1
    return failures


def main(command):
    if command == "render":
        return rendered(command)
    failures = 0 if command == "write" else rendered(command)
    if command == "write":
        BUILT_IN_PIXELS.write_text(built_in_pixels())
    elif not BUILT_IN_PIXELS.exists() or BUILT_IN_PIXELS.read_text() != built_in_pixels():
        print(f"{BUILT_IN_PIXELS.name} does not show the maps: run tools/make-icons.py write")
        failures += 1
    for stem in IMAGES:
        rows = read_map(stem)
        png = ICONS / f"{stem}.png"
        if command == "write":
            png.write_bytes(encode(stem, rows))
        elif normalised(decode(png.read_bytes()) or []) != expected_pixels(stem, rows):
            print(f"{png.name} does not show {stem}.txt: run tools/make-icons.py write")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("write", "check", "render"):
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
