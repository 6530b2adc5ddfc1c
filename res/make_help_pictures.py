#!/usr/bin/env python3
"""Draws the pictures of the help file and of the about box.

Usage: make_help_pictures.py PICTURE_FOLDER PROGRAM_FOLDER RESOURCE_FOLDER
Writes PICTURE_FOLDER/logo.bmp, PICTURE_FOLDER/seldlg-help.ppm (the build turns it into
seldlg-help.jpg), PROGRAM_FOLDER/logo.png, and for the windows that show the pictures without a
browser RESOURCE_FOLDER/html_logo.bmp and RESOURCE_FOLDER/html_seldlg.bmp.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icons import app_icon, blend  # noqa: E402

LOGO_SIZE = (181, 125)
SELDLG_SIZE = (212, 375)
SUPERSAMPLE = 3

BACKGROUND = (0.906, 0.906, 0.906)  # the about page's #E7E7E7
BLUE = (0.10, 0.36, 0.90)
DARK = (0.20, 0.20, 0.25)


def over(base, colour):
    """Opaque result of an (r, g, b, a) colour over an (r, g, b) base."""
    return blend(base + (1.0,), colour)[:3]


def logo_pixel(px, py):
    """The logo: the program's tile on the left, three text lines and an underline beside it."""
    colour = BACKGROUND
    tile = 84.0
    tx, ty = 10.0, (LOGO_SIZE[1] - tile) / 2
    if tx <= px < tx + tile and ty <= py < ty + tile:
        colour = over(colour, app_icon((px - tx) / tile, (py - ty) / tile))
    for i, (width, shade) in enumerate(((66, DARK), (52, BLUE), (60, DARK))):
        y0 = 38 + i * 18
        if 106 <= px < 106 + width and y0 <= py < y0 + 8:
            colour = shade
    if 106 <= px < 172 and 96 <= py < 99:
        colour = BLUE
    return colour


def seldlg_pixel(px, py):
    """The String Selection dialog box: caption, tree of folders and strings, search, buttons."""
    w, h = SELDLG_SIZE
    face = (0.94, 0.94, 0.94)
    if px < 1 or py < 1 or px >= w - 1 or py >= h - 1:
        return (0.40, 0.40, 0.45)
    if py < 22:  # caption with the close box
        if w - 20 <= px < w - 6 and 5 <= py < 17:
            return (0.85, 0.25, 0.20)
        if 6 <= px < 120 and 9 <= py < 13:
            return (1.0, 1.0, 1.0)
        return (0.16, 0.38, 0.75)
    if 4 <= px < w - 4 and 26 <= py < 318:  # the tree
        if px < 5 or py < 27 or px >= w - 5 or py >= 317:
            return (0.55, 0.55, 0.60)
        row = int((py - 30) // 20)
        y_in = (py - 30) % 20
        rows = [(0, "folder"), (1, "text"), (1, "text"), (1, "rtf"), (0, "folder"), (1, "folder"),
                (2, "text"), (2, "text"), (0, "folder"), (1, "text"), (0, "text"), (0, "text"),
                (0, "folder"), (1, "text")]
        if 0 <= row < len(rows):
            depth, kind = rows[row]
            x0 = 14 + depth * 16
            selected = row == 2
            if selected and x0 + 18 <= px < w - 12 and 1 <= y_in < 18:
                background = (0.20, 0.45, 0.85)
            else:
                background = (1.0, 1.0, 1.0)
            if x0 <= px < x0 + 14 and 3 <= y_in < 17:
                if kind == "folder":
                    return (0.95, 0.75, 0.25) if y_in >= 6 or px < x0 + 6 else background
                if px < x0 + 2 or px >= x0 + 12 or y_in < 4 or y_in >= 16:
                    return (0.45, 0.45, 0.50)
                if (y_in - 6) % 3 == 0 and x0 + 3 <= px < x0 + 11:
                    return (0.80, 0.20, 0.20) if kind == "rtf" else (0.45, 0.45, 0.50)
                return (1.0, 1.0, 1.0)
            length = 70 + (row * 37) % 60
            if x0 + 22 <= px < x0 + 22 + length and 8 <= y_in < 12:
                return (1.0, 1.0, 1.0) if selected else DARK
            return background
        return (1.0, 1.0, 1.0)
    if 4 <= px < w - 30 and 324 <= py < 342:  # the search box
        if px < 5 or py < 325 or px >= w - 31 or py >= 341:
            return (0.55, 0.55, 0.60)
        return (1.0, 1.0, 1.0)
    if w - 26 <= px < w - 8 and 324 <= py < 342:  # clear-search button
        return (0.80, 0.30, 0.30) if abs((px - (w - 17)) - (py - 333)) < 2 or abs(
            (px - (w - 17)) + (py - 333)) < 2 else face
    if 6 <= px < 18 and 352 <= py < 364:  # "Close after" check box
        if px < 7 or py < 353 or px >= 17 or py >= 363:
            return (0.30, 0.30, 0.35)
        return (1.0, 1.0, 1.0)
    if 24 <= px < 84 and 356 <= py < 360:
        return DARK
    for i in range(3):  # icon buttons: paste, copy, close
        x0 = w - 76 + i * 24
        if x0 <= px < x0 + 20 and 348 <= py < 368:
            return (BLUE, (0.25, 0.60, 0.30), (0.80, 0.25, 0.20))[i] if (
                x0 + 4 <= px < x0 + 16 and 352 <= py < 364) else (0.85, 0.85, 0.88)
    return face


def render(draw, size):
    """Rows of (r, g, b) bytes, top row first, each pixel the mean of SUPERSAMPLE^2 samples."""
    w, h = size
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    c = draw(x + (sx + 0.5) / SUPERSAMPLE, y + (sy + 0.5) / SUPERSAMPLE)
                    for i in range(3):
                        acc[i] += c[i]
            n = SUPERSAMPLE * SUPERSAMPLE
            row += bytes(max(0, min(255, round(v / n * 255))) for v in acc)
        rows.append(bytes(row))
    return rows


def write_bmp(path, rows, size):
    """24-bit bottom-up BMP."""
    w, h = size
    stride = (w * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for x in range(w):
            r, g, b = row[3 * x:3 * x + 3]
            line += bytes((b, g, r))
        body += line + b"\0" * (stride - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + body)


def write_ppm(path, rows, size):
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % size)
        for row in rows:
            f.write(row)


def write_png(path, rows, size):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size[0], size[1], 8, 2, 0,
                                                            0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    pictures, program, resources = sys.argv[1], sys.argv[2], sys.argv[3]
    for folder in (pictures, program, resources):
        os.makedirs(folder, exist_ok=True)
    logo = render(logo_pixel, LOGO_SIZE)
    write_bmp(os.path.join(pictures, "logo.bmp"), logo, LOGO_SIZE)
    write_bmp(os.path.join(resources, "html_logo.bmp"), logo, LOGO_SIZE)
    write_png(os.path.join(program, "logo.png"), logo, LOGO_SIZE)
    seldlg = render(seldlg_pixel, SELDLG_SIZE)
    write_ppm(os.path.join(pictures, "seldlg-help.ppm"), seldlg, SELDLG_SIZE)
    write_bmp(os.path.join(resources, "html_seldlg.bmp"), seldlg, SELDLG_SIZE)


if __name__ == "__main__":
    main()
