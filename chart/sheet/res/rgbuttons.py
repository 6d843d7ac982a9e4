#!/usr/bin/env python3
"""Draws the report chart field pages' buttons into rg*.bmp beside this script: the up
and down arrows (normal, pressed, focused, disabled) and the three sort buttons
(ascending, descending, none) with their checked faces. 24-bit pictures."""
import pathlib
import struct

W, H = 24, 22
FACE, LIGHT, SHADOW, DARK, INK, GREY, BLUE = (192, 192, 192), (255, 255, 255), (128, 128, 128), (0, 0, 0), (0, 0, 0), (128, 128, 128), (0, 0, 160)


def write(name, pixels):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(H)):
        line = bytearray()
        for x in range(W):
            r, g, b = pixels[y][x]
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    (pathlib.Path(__file__).parent / f"{name}.bmp").write_bytes(header + info + data)


def button(draw, pressed=False, focused=False, disabled=False):
    p = [[FACE] * W for _ in range(H)]
    top, bottom = (SHADOW, LIGHT) if pressed else (LIGHT, SHADOW)
    for x in range(W):
        p[0][x], p[H - 1][x] = top, DARK
        p[H - 2][x] = bottom
    for y in range(H):
        p[y][0], p[y][W - 1] = top, DARK
        p[y][W - 2] = bottom
    if pressed:  # the whole face one pixel down and right, as a held button
        for y in range(1, H - 2):
            for x in range(1, W - 2):
                p[y][x] = (224, 224, 224) if (x + y) % 2 else FACE
    shift = 1 if pressed else 0

    def dot(x, y, c):
        x, y = x + shift, y + shift
        if 2 <= x < W - 2 and 2 <= y < H - 2:
            if disabled:
                if x + 1 < W - 2 and y + 1 < H - 2:
                    p[y + 1][x + 1] = LIGHT
                c = GREY
            p[y][x] = c

    draw(dot)
    if focused:
        for x in range(3, W - 4, 2):
            p[3][x] = p[H - 5][x] = DARK
        for y in range(3, H - 4, 2):
            p[y][3] = p[y][W - 5] = DARK
    return p


def arrow(up):
    def draw(dot):
        for i in range(6):
            y = 6 + i if up else 15 - i
            for x in range(12 - i, 12 + i + 1):
                dot(x - 1, y, INK)
    return draw


def bars(lengths, arrow_down=None):
    def draw(dot):
        for n, length in enumerate(lengths):
            y = 5 + n * 4
            for x in range(5, 5 + length):
                dot(x, y, BLUE)
                dot(x, y + 1, BLUE)
        if arrow_down is not None:  # the direction of the sort, beside the bars
            for y in range(5, 16):
                dot(17, y, INK)
            tip = 15 if arrow_down else 5
            step = -1 if arrow_down else 1
            for i in range(1, 3):
                dot(17 - i, tip + step * i, INK)
                dot(17 + i, tip + step * i, INK)
    return draw


arrows = {"rguparrow": (arrow(True), {}), "rguparrs": (arrow(True), {"pressed": True}),
          "rguparrf": (arrow(True), {"focused": True}), "rguparrd": (arrow(True), {"disabled": True}),
          "rgdwarrow": (arrow(False), {}), "rgdwarrs": (arrow(False), {"pressed": True}),
          "rgdwarrf": (arrow(False), {"focused": True}), "rgdwarrd": (arrow(False), {"disabled": True})}
for name, (draw, faces) in arrows.items():
    write(name, button(draw, **faces))

sorts = {"rgsortasc": ("rgsortas", "rgsortaf", "rgsortasf", "rgsortad", "rgsortads", bars([3, 6, 9], True)),
         "rgsortdesc": ("rgsortds", "rgsortdf", "rgsortdsf", "rgsortdd", "rgsortdds", bars([9, 6, 3], False)),
         "rgsortnone": ("rgsortns", "rgsortnf", "rgsortnsf", "rgsortnd", "rgsortnds", bars([6, 9, 3]))}
for normal, (selected, focused, selfocused, disabled, seldisabled, draw) in sorts.items():
    write(normal, button(draw))
    write(selected, button(draw, pressed=True))
    write(focused, button(draw, focused=True))
    write(selfocused, button(draw, pressed=True, focused=True))
    write(disabled, button(draw, disabled=True))
    write(seldisabled, button(draw, pressed=True, disabled=True))
