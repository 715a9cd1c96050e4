#!/usr/bin/env python3
"""Draws Velkarn's application icon and writes it as a Windows .ico file.

The artwork is a gold "V" on a blue rounded square, drawn at 16, 32, 48 and 256 pixels
with 8x8 samples per pixel for smooth edges. The three small images are stored as 32-bit
bitmaps (every Windows version reads them), the 256-pixel one as PNG, which keeps the
file small. Only Python's standard library is used, so anyone can redraw the icon; the
build itself uses the committed .ico and needs no Python.

Usage: make_icon.py [OUTPUT]   (default: src/resources/velkarn.ico beside this repository)
"""

import pathlib
import struct
import sys
import zlib

SIZES = (16, 32, 48, 256)
SAMPLES = 8  # per pixel and axis

# Shapes in a unit square, y downwards.
SQUARE_MARGIN = 0.03
SQUARE_RADIUS = 0.2
V_OUTLINE = ((0.20, 0.22), (0.37, 0.22), (0.50, 0.60), (0.63, 0.22),
             (0.80, 0.22), (0.585, 0.80), (0.415, 0.80))

TOP_BLUE = (0x23, 0x6F, 0xC8)
BOTTOM_BLUE = (0x0E, 0x35, 0x7A)
GOLD = (0xFF, 0xC9, 0x3C)


def inside_rounded_square(x, y):
    low, high = SQUARE_MARGIN, 1.0 - SQUARE_MARGIN
    if not (low <= x <= high and low <= y <= high):
        return False
    corner_x = min(max(x, low + SQUARE_RADIUS), high - SQUARE_RADIUS)
    corner_y = min(max(y, low + SQUARE_RADIUS), high - SQUARE_RADIUS)
    return (x - corner_x) ** 2 + (y - corner_y) ** 2 <= SQUARE_RADIUS ** 2


def inside_polygon(x, y, outline):
    inside = False
    count = len(outline)
    for i in range(count):
        (x1, y1), (x2, y2) = outline[i], outline[(i + 1) % count]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def draw(size):
    """Rows of (r, g, b, a) pixels, top row first."""
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            square = gold = 0
            for sy in range(SAMPLES):
                y = (py + (sy + 0.5) / SAMPLES) / size
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    if inside_rounded_square(x, y):
                        square += 1
                        if inside_polygon(x, y, V_OUTLINE):
                            gold += 1
            if square == 0:
                row.append((0, 0, 0, 0))
                continue
            t = (py + 0.5) / size
            blue = [round(a + (b - a) * t) for a, b in zip(TOP_BLUE, BOTTOM_BLUE)]
            share = gold / square
            colour = [round(b + (g - b) * share) for b, g in zip(blue, GOLD)]
            row.append((*colour, round(255 * square / SAMPLES ** 2)))
        rows.append(row)
    return rows


def png_bytes(rows):
    size = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap_bytes(rows):
    """A 32-bit icon bitmap: header, BGRA pixels bottom row first, then the 1-bit mask."""
    size = len(rows)
    mask_stride = (size + 31) // 32 * 4
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + bytes(mask)


def icon_bytes():
    images = [(size, png_bytes(rows) if size >= 256 else bitmap_bytes(rows))
              for size in SIZES for rows in [draw(size)]]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = data = b""
    for size, image in images:
        side = size % 256  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(image), offset)
        data += image
        offset += len(image)
    return directory + entries + data


def main():
    default = pathlib.Path(__file__).resolve().parents[2] / "src" / "resources" / "velkarn.ico"
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else default
    output.write_bytes(icon_bytes())
    print(f"{output}: {output.stat().st_size} bytes")


if __name__ == "__main__":
    main()
