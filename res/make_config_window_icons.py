#!/usr/bin/env python3
"""Draws the icons of the configuration window's menus and the bitmap of its toolbar.

Usage: make_config_window_icons.py OUTPUT_FOLDER
"""
import math
import os
import sys

from make_icons import (SMALL_SIZES, blend, folder_icon, frame, near_segment, page, rect,
                        render, rounded_rect, rtf_icon, text_icon, write_bmp_pixels,
                        write_ico)

CLEAR = (0.0, 0.0, 0.0, 0.0)
GREEN = (0.15, 0.60, 0.20, 1.0)
BLUE = (0.15, 0.40, 0.80, 1.0)
RED = (0.80, 0.15, 0.15, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)
DARK = (0.25, 0.30, 0.40, 1.0)


def over(*layers):
    """The first layer that paints the point, drawn front to back."""
    def draw(x, y):
        for layer in layers:
            colour = layer(x, y)
            if colour:
                return colour
        return CLEAR
    return draw


def arrow(up, colour=GREEN):
    def draw(x, y):
        yy = y if up else 1 - y
        if yy <= 0.55 and abs(x - 0.5) <= (yy - 0.08) * 0.95:
            return colour
        if rect(x, yy, 0.36, 0.5, 0.64, 0.92):
            return colour
        return None
    return draw


def plus(cx, cy, r, colour=GREEN):
    def draw(x, y):
        if (abs(x - cx) <= r * 0.3 and abs(y - cy) <= r) or (abs(y - cy) <= r * 0.3 and abs(x - cx) <= r):
            return colour
        return None
    return draw


def cross(colour=RED):
    def draw(x, y):
        if near_segment(x, y, 0.2, 0.2, 0.8, 0.8, 0.1) or near_segment(x, y, 0.8, 0.2, 0.2, 0.8, 0.1):
            return colour
        return None
    return draw


def sheet(x, y):
    return page(x, y, 0.12, 0.04, 0.74, 0.96)


def pencil(x, y):
    if near_segment(x, y, 0.45, 0.85, 0.88, 0.28, 0.09):
        return (0.90, 0.65, 0.15, 1.0) if not near_segment(x, y, 0.45, 0.85, 0.52, 0.76, 0.1) else DARK
    return None


def circle_sign(mark):
    def draw(x, y):
        if math.hypot(x - 0.5, y - 0.5) <= 0.45:
            return WHITE if mark(x, y) else BLUE
        return None
    return draw


def question(x, y):
    d = math.hypot(x - 0.5, y - 0.38)
    if 0.1 <= d <= 0.2 and not (y > 0.38 and x < 0.5):
        return True
    return near_segment(x, y, 0.5, 0.56, 0.5, 0.62, 0.06) or math.hypot(x - 0.5, y - 0.77) <= 0.06


def info(x, y):
    return math.hypot(x - 0.5, y - 0.27) <= 0.07 or rect(x, y, 0.44, 0.42, 0.56, 0.78)


def gear(x, y):
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    outer = 0.36 + (0.09 if math.cos(8 * angle) > 0.2 else 0.0)
    if 0.13 <= r <= outer:
        return (0.45, 0.50, 0.58, 1.0)
    return None


def reload(x, y):
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    if 0.24 <= r <= 0.38 and not (-1.9 < angle < -0.9):
        return GREEN
    # the arrow head at the gap's end
    if rect(x, y, 0.52, 0.02, 0.86, 0.36) and (x - 0.52) >= abs(y - 0.19) * 1.2:
        return GREEN
    return None


def sort_bars(x, y):
    for i, length in enumerate((0.3, 0.5, 0.7, 0.9)):
        top = 0.12 + i * 0.21
        if rect(x, y, 0.06, top, 0.06 + length * 0.6, top + 0.12):
            return BLUE
    return arrow(False, (0.35, 0.35, 0.40, 1.0))((x - 0.62) / 0.38, y) if x > 0.62 else None


def house(x, y):
    if y <= 0.5 and abs(x - 0.5) <= y * 0.95 and y >= 0.06:
        return RED
    if rect(x, y, 0.42, 0.66, 0.58, 0.92):
        return (0.55, 0.35, 0.15, 1.0)
    if rect(x, y, 0.18, 0.48, 0.82, 0.92):
        return (0.95, 0.90, 0.75, 1.0)
    return None


def bubbles(x, y):
    if rounded_rect(x, y, 0.04, 0.08, 0.66, 0.56, 0.12) or near_segment(x, y, 0.18, 0.5, 0.14, 0.7, 0.06):
        return BLUE
    if rounded_rect(x, y, 0.36, 0.38, 0.96, 0.84, 0.12) or near_segment(x, y, 0.82, 0.8, 0.86, 0.96, 0.06):
        return (0.95, 0.65, 0.15, 1.0)
    return None


def envelope(x, y):
    if not rect(x, y, 0.04, 0.2, 0.96, 0.8):
        return None
    if frame(x, y, 0.04, 0.2, 0.96, 0.8, 0.06) or near_segment(x, y, 0.06, 0.22, 0.5, 0.55, 0.045) or near_segment(
            x, y, 0.94, 0.22, 0.5, 0.55, 0.045):
        return DARK
    return (1.0, 0.97, 0.85, 1.0)


def newspaper(x, y):
    if frame(x, y, 0.08, 0.1, 0.92, 0.9, 0.06):
        return DARK
    if rect(x, y, 0.18, 0.2, 0.82, 0.34):
        return RED
    for row in (0.46, 0.58, 0.7, 0.8):
        if rect(x, y, 0.18, row - 0.03, 0.82, row + 0.03):
            return (0.35, 0.40, 0.50, 1.0)
    if rect(x, y, 0.08, 0.1, 0.92, 0.9):
        return WHITE
    return None


def social(x, y):
    if not rounded_rect(x, y, 0.06, 0.06, 0.94, 0.94, 0.14):
        return None
    if near_segment(x, y, 0.58, 0.3, 0.58, 0.94, 0.08) or near_segment(x, y, 0.58, 0.3, 0.74, 0.22, 0.07) or near_segment(
            x, y, 0.38, 0.5, 0.76, 0.5, 0.07):
        return WHITE
    return (0.23, 0.35, 0.60, 1.0)


def with_badge(base, badge, shift):
    """A picture with a smaller one in its lower right corner."""
    def draw(x, y):
        bx, by = (x - shift) / (1 - shift), (y - shift) / (1 - shift)
        if 0 <= bx <= 1 and 0 <= by <= 1:
            colour = badge(bx, by)
            if colour:
                return colour
        colour = base(x, y)
        return colour if colour and colour[3] > 0 else None
    return draw


new_item = over(with_badge(sheet, plus(0.5, 0.5, 0.42), 0.45))
rename_item = over(pencil, sheet)
delete_item = over(cross())
move_up = over(arrow(True))
move_down = over(arrow(False))
options = over(gear)


def door(x, y):
    if rect(x, y, 0.5, 0.4, 0.72, 0.6) or (0.72 <= x <= 0.96 and abs(y - 0.5) <= (0.96 - x) * 0.9):
        return GREEN
    if frame(x, y, 0.08, 0.06, 0.56, 0.94, 0.08):
        return (0.45, 0.30, 0.12, 1.0)
    if rect(x, y, 0.08, 0.06, 0.56, 0.94):
        return (0.80, 0.62, 0.38, 1.0)
    return None


exit_icon = over(door)

# Menu icons: file name, picture. The resource ids sit in config_window_ids.h.
MENU_ICONS = {
    "cw_reopen.ico": over(reload),
    "cw_options.ico": options,
    "cw_new_item.ico": new_item,
    "cw_rename.ico": rename_item,
    "cw_delete.ico": delete_item,
    "cw_to_rtf.ico": rtf_icon,
    "cw_to_text.ico": text_icon,
    "cw_sort.ico": over(sort_bars),
    "cw_help.ico": over(circle_sign(question)),
    "cw_home.ico": over(house),
    "cw_forum.ico": over(bubbles),
    "cw_feedback.ico": over(envelope),
    "cw_newsletter.ico": over(newspaper),
    "cw_social.ico": over(social),
    "cw_about.ico": over(circle_sign(info)),
    "cw_move_up.ico": move_up,
    "cw_move_down.ico": move_down,
}

# The toolbar's buttons in the order of its resource: new, down, up, delete, options, close.
TOOLBAR = (new_item, move_down, move_up, delete_item, options, exit_icon)
TOOLBAR_SIZE = 24
MASK = (192, 192, 192)


def write_toolbar(path):
    size = TOOLBAR_SIZE
    images = [render(draw, size) for draw in TOOLBAR]
    pixels = []
    for y in range(size):
        line = []
        for image in images:
            for r, g, b, a in image[y]:
                if a < 96:
                    line.append(MASK)
                else:
                    f = a / 255.0
                    line.append(tuple(int(round(c * f + 255 * (1 - f))) for c in (r, g, b)))
        pixels.append(line)
    write_bmp_pixels(path, pixels)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in MENU_ICONS.items():
        write_ico(os.path.join(folder, name), draw, SMALL_SIZES)
    write_toolbar(os.path.join(folder, "cw_toolbar.bmp"))


if __name__ == "__main__":
    main()
