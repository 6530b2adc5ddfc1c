#!/usr/bin/env python3
"""Draws the program's icons and writes them as .ico files (32-bit DIB images with masks).

Usage: make_icons.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

SIZES = (16, 32, 48)
SMALL_SIZES = (16, 32)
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


def rect(x, y, x0, y0, x1, y1):
    return x0 <= x <= x1 and y0 <= y <= y1


def frame(x, y, x0, y0, x1, y1, w):
    return rect(x, y, x0, y0, x1, y1) and not rect(x, y, x0 + w, y0 + w, x1 - w, y1 - w)


def page(x, y, x0, y0, x1, y1, paper=(1.0, 1.0, 1.0, 1.0)):
    """A sheet of paper with a dark outline; None outside it."""
    if frame(x, y, x0, y0, x1, y1, 0.07):
        return (0.25, 0.30, 0.40, 1.0)
    if rect(x, y, x0, y0, x1, y1):
        return paper
    return None


def lines(x, y, x0, x1, rows, colours):
    for i, row in enumerate(rows):
        if x0 <= x <= x1 and abs(y - row) <= 0.035:
            return colours[i % len(colours)]
    return None


def close_icon(x, y):
    if near_segment(x, y, 0.2, 0.2, 0.8, 0.8, 0.09) or near_segment(x, y, 0.8, 0.2, 0.2, 0.8, 0.09):
        return (0.75, 0.15, 0.15, 1.0)
    return (0.0, 0.0, 0.0, 0.0)


def copy_icon(x, y):
    front = page(x, y, 0.38, 0.32, 0.9, 0.95)
    if front:
        return lines(x, y, 0.48, 0.8, (0.52, 0.66, 0.8), ((0.35, 0.45, 0.6, 1.0),)) or front
    back = page(x, y, 0.1, 0.05, 0.62, 0.68)
    return back or (0.0, 0.0, 0.0, 0.0)


def paste_icon(x, y):
    if rect(x, y, 0.38, 0.02, 0.62, 0.16):
        return (0.45, 0.45, 0.5, 1.0)
    sheet = page(x, y, 0.3, 0.22, 0.8, 0.92)
    if sheet:
        return lines(x, y, 0.4, 0.7, (0.42, 0.56, 0.7), ((0.35, 0.45, 0.6, 1.0),)) or sheet
    if rounded_rect(x, y, 0.12, 0.08, 0.88, 0.98, 0.08):
        return (0.62, 0.42, 0.20, 1.0)
    return (0.0, 0.0, 0.0, 0.0)


def clear_search_icon(x, y):
    if math.hypot(x - 0.5, y - 0.5) <= 0.42:
        if near_segment(x, y, 0.33, 0.33, 0.67, 0.67, 0.07) or near_segment(x, y, 0.67, 0.33, 0.33, 0.67, 0.07):
            return (1.0, 1.0, 1.0, 1.0)
        return (0.45, 0.55, 0.70, 1.0)
    return (0.0, 0.0, 0.0, 0.0)


def folder_icon(x, y):
    if rect(x, y, 0.06, 0.18, 0.42, 0.32):
        return (0.85, 0.65, 0.15, 1.0)
    if frame(x, y, 0.06, 0.28, 0.94, 0.86, 0.06):
        return (0.62, 0.45, 0.08, 1.0)
    if rect(x, y, 0.06, 0.28, 0.94, 0.86):
        return (0.98, 0.80, 0.30, 1.0)
    return (0.0, 0.0, 0.0, 0.0)


def text_icon(x, y):
    sheet = page(x, y, 0.18, 0.06, 0.82, 0.94)
    if sheet:
        return lines(x, y, 0.3, 0.7, (0.26, 0.42, 0.58, 0.74), ((0.35, 0.40, 0.50, 1.0),)) or sheet
    return (0.0, 0.0, 0.0, 0.0)


def rtf_icon(x, y):
    sheet = page(x, y, 0.18, 0.06, 0.82, 0.94)
    if sheet:
        return lines(x, y, 0.3, 0.7, (0.26, 0.42, 0.58, 0.74),
                     ((0.85, 0.15, 0.15, 1.0), (0.15, 0.35, 0.85, 1.0), (0.1, 0.6, 0.2, 1.0))) or sheet
    return (0.0, 0.0, 0.0, 0.0)


def disabled(draw):
    """The same picture in light grey, for disabled buttons."""
    def grey(x, y):
        r, g, b, a = draw(x, y)
        v = 0.55 + 0.35 * (0.3 * r + 0.59 * g + 0.11 * b)
        return (v, v, v, a * 0.8)
    return grey


ICONS = {
    "verbantine.ico": app_icon,
    "close.ico": close_icon,
    "copy.ico": copy_icon,
    "copy_disabled.ico": disabled(copy_icon),
    "paste.ico": paste_icon,
    "paste_disabled.ico": disabled(paste_icon),
    "clear_search.ico": clear_search_icon,
    "clear_search_disabled.ico": disabled(clear_search_icon),
    "folder.ico": folder_icon,
    "text_string.ico": text_icon,
    "rtf_string.ico": rtf_icon,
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


def write_ico(path, draw, sizes):
    images = [dib(render(draw, s)) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


def blank_label(x, y):
    return (0.0, 0.0, 0.0, 0.0)


def faded(draw):
    """A picture faded towards white, as the background of a hot-key label."""
    def light(x, y):
        r, g, b, a = draw(x, y)
        return (r, g, b, a * 0.35)
    return light


# Backgrounds of the hot-key label images, drawn on white (the mask colour).
BITMAPS = {
    "label_folder.bmp": faded(folder_icon),
    "label_text.bmp": faded(text_icon),
    "label_rtf.bmp": faded(rtf_icon),
    "label_blank.bmp": blank_label,
}


def write_bmp(path, draw, size=16):
    pixels = render(draw, size)
    stride = (size * 3 + 3) // 4 * 4
    rows = bytearray()
    for line in reversed(pixels):
        row = bytearray()
        for r, g, b, a in line:
            f = a / 255.0
            row += bytes(int(round(c * f + 255 * (1 - f))) for c in (b, g, r))
        row += bytes(stride - len(row))
        rows += row
    header = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(file_header + header + bytes(rows))


def on_white(draw):
    """A picture of ours on the wizard's white page."""
    def white(x, y):
        r, g, b, a = draw(x, y)
        return (r, g, b, a) if a else (1.0, 1.0, 1.0, 1.0)
    return white


# The selection dialog's buttons as the wizard's page about them shows them (24 x 24 pixels,
# 16 x 15 dialog units).
WIZARD_BUTTONS = {
    "wizard_copy.bmp": copy_icon,
    "wizard_paste.bmp": paste_icon,
    "wizard_close.bmp": close_icon,
}

# A 5 x 7 pixel font for the "Close after" check box of the wizard's picture.
GLYPHS = {
    "C": ("01110", "10001", "10000", "10000", "10000", "10001", "01110"),
    "l": ("01100", "00100", "00100", "00100", "00100", "00100", "01110"),
    "o": ("00000", "00000", "01110", "10001", "10001", "10001", "01110"),
    "s": ("00000", "00000", "01111", "10000", "01110", "00001", "11110"),
    "e": ("00000", "00000", "01110", "10001", "11111", "10000", "01110"),
    "a": ("00000", "00000", "01110", "00001", "01111", "10001", "01111"),
    "f": ("00110", "01001", "01000", "11100", "01000", "01000", "01000"),
    "t": ("01000", "01000", "11100", "01000", "01000", "01001", "00110"),
    "r": ("00000", "00000", "10110", "11001", "10000", "10000", "10000"),
    " ": ("00000",) * 7,
}


def close_after_picture(width, height):
    """The selection dialog's check box "Close after", ticked, in its button-face colour."""
    face = (236, 233, 216)
    pixels = [[face] * width for _ in range(height)]
    box_top = (height - 13) // 2
    for y in range(13):
        for x in range(13):
            edge = x in (0, 12) or y in (0, 12)
            pixels[box_top + y][2 + x] = (28, 81, 128) if edge else (255, 255, 255)
    # The tick.
    for i, (x, y) in enumerate(((3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4))):
        for dy in (0, 1, 2):
            pixels[box_top + y + dy - 1][2 + x] = (33, 161, 33)
    text_x, text_y = 19, (height - 7) // 2
    for ch in "Close after":
        glyph = GLYPHS[ch]
        for y, row in enumerate(glyph):
            for x, bit in enumerate(row):
                if bit == "1" and text_x + x < width:
                    pixels[text_y + y][text_x + x] = (0, 0, 0)
        text_x += 6
    return pixels


def write_bmp_pixels(path, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) // 4 * 4
    rows = bytearray()
    for line in reversed(pixels):
        row = bytearray()
        for r, g, b in line:
            row += bytes((b, g, r))
        row += bytes(stride - len(row))
        rows += row
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(file_header + header + bytes(rows))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in BITMAPS.items():
        write_bmp(os.path.join(folder, name), draw)
    for name, draw in WIZARD_BUTTONS.items():
        write_bmp(os.path.join(folder, name), on_white(draw), 24)
    write_bmp_pixels(os.path.join(folder, "wizard_close_after.bmp"), close_after_picture(84, 21))
    for name, draw in ICONS.items():
        write_ico(os.path.join(folder, name), draw, SIZES if name == "verbantine.ico" else SMALL_SIZES)


if __name__ == "__main__":
    main()
