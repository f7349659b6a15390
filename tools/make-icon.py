#!/usr/bin/env python3
"""Draws the program's icon, a blue shield with a gold rim and a gold check mark, and writes it
as a Windows .ico with 16, 24, 32 and 48 pixel images (32-bit colour with alpha) and a 256 pixel
PNG image. Pure Python, so anyone can rebuild it.

usage: make-icon.py OUTPUT.ico
"""
import math
import struct
import sys
import zlib

SIZES = [16, 24, 32, 48, 256]
SUPERSAMPLING = 4

RIM = (0xF2, 0xC2, 0x30)
CHECK = (0xFF, 0xD8, 0x4A)
FILL_TOP = (0x2B, 0x55, 0xA8)
FILL_BOTTOM = (0x10, 0x24, 0x52)


def in_shield(x, y, inset=0.0):
    """Whether (x, y), in the unit square, lies inside the shield shrunk by inset."""
    top, left, right, shoulder, tip = 0.06 + inset, 0.12 + inset, 0.88 - inset, 0.50, 0.96 - inset
    if y < top or y > tip:
        return False
    if y <= shoulder:
        return left <= x <= right
    # Below the shoulder the sides close in along a quarter ellipse down to the tip.
    half = (right - left) / 2
    t = (y - shoulder) / (tip - shoulder)
    return abs(x - 0.5) <= half * math.sqrt(max(0.0, 1 - t * t))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def on_check(x, y, width):
    points = [(0.29, 0.49), (0.45, 0.66), (0.73, 0.30)]
    return any(segment_distance(x, y, *points[i], *points[i + 1]) <= width / 2
               for i in range(len(points) - 1))


def sample(x, y, size):
    """The colour at (x, y), or None outside the shield."""
    if not in_shield(x, y):
        return None
    # Small images get a thicker rim and mark, so that they survive the few pixels they have.
    rim = 0.07 if size <= 24 else 0.05
    if not in_shield(x, y, rim):
        return RIM
    if on_check(x, y, 0.15 if size <= 24 else 0.11):
        return CHECK
    t = (y - 0.06) / 0.90
    return tuple(round(a + (b - a) * t) for a, b in zip(FILL_TOP, FILL_BOTTOM))


def render(size):
    """Rows of (r, g, b, a) pixels, top row first."""
    rows = []
    n = SUPERSAMPLING
    for py in range(size):
        row = []
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(n):
                for sx in range(n):
                    colour = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size,
                                    size)
                    if colour is not None:
                        covered += 1
                        for i in range(3):
                            total[i] += colour[i]
            if covered:
                row.append(tuple(round(c / covered) for c in total) + (round(255 * covered /
                                                                           (n * n)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_image(rows):
    """The icon's DIB: header with doubled height, BGRA rows bottom up, then the AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    return header + pixels + bytes(mask)


def png_image(rows):
    size = len(rows)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + b"".join(bytes(pixel) for pixel in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    images = [png_image(render(s)) if s >= 256 else bmp_image(render(s)) for s in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b""
    for size, image in zip(SIZES, images):
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image),
                               offset)
        offset += len(image)
    with open(sys.argv[1], "wb") as output:
        output.write(directory + entries + b"".join(images))


if __name__ == "__main__":
    main()
