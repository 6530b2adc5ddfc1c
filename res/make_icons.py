#!/usr/bin/env python3
"""Draws the program's icons and writes them as .ico files (32-bit DIB images with masks).

Usage: make_icons.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

SIZES = (16, 32, 48)
SUPERSAMPLE = 4


def blend(dst, src):
    """Source-over blend of two (r, g, b, a) colours with alpha in 0..1."""
    sa = src[3]
    da = dst[3] * (1 - sa)
    a = sa + da
    if a == 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da) / a for i in range(3)) + (a,)


def rounded_rect(x, y, x0, y0, x1, y1, r):
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(x, y, ax, ay, bx, by, half_width):
    dx, dy = bx - ax, by - ay
    t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)
    t = min(max(t, 0.0), 1.0)
    px, py = ax + t * dx, ay + t * dy
    return math.hypot(x - px, y - py) <= half_width


def app_icon(x, y):
    """Program icon: a blue tile with a white V and an insertion caret. x, y in 0..1."""
    colour = (0.0, 0.0, 0.0, 0.0)
    if rounded_rect(x, y, 0.03, 0.03, 0.97, 0.97, 0.18):
        shade = 0.55 + 0.45 * (1 - y)
        colour = blend(colour, (0.10 * shade, 0.36 * shade, 0.80 * shade + 0.1, 1.0))
    if near_segment(x, y, 0.22, 0.22, 0.45, 0.78, 0.085) or near_segment(
            x, y, 0.45, 0.78, 0.68, 0.22, 0.085):
        colour = blend(colour, (1.0, 1.0, 1.0, 1.0))
    if near_segment(x, y, 0.80, 0.50, 0.80, 0.82, 0.045):
        colour = blend(colour, (1.0, 0.80, 0.20, 1.0))
    return colour


ICONS = {
    "verbantine.ico": app_icon,
}


def render(draw, size):
    pixels = []
    n = SUPERSAMPLE
    for row in range(size):
        line = []
        for col in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = draw((col + (sx + 0.5) / n) / size, (row + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (n * n)
            if acc[3] > 0:
                rgb = [c / acc[3] for c in acc[:3]]
            else:
                rgb = [0.0, 0.0, 0.0]
            line.append(tuple(int(round(c * 255)) for c in rgb) + (int(round(a * 255)),))
        pixels.append(line)
    return pixels


def dib(pixels):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for line in reversed(pixels):
        for r, g, b, a in line:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for line in reversed(pixels):
        bits = bytearray(mask_stride)
        for col, (_, _, _, a) in enumerate(line):
            if a == 0:
                bits[col // 8] |= 0x80 >> (col % 8)
        mask += bits
    return header + bytes(xor) + bytes(mask)


def write_ico(path, draw):
    images = [dib(render(draw, s)) for s in SIZES]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for s, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in ICONS.items():
        write_ico(os.path.join(folder, name), draw)


if __name__ == "__main__":
    main()
