#!/usr/bin/env python3
"""Draws the gallery pages' picture strips (64 x 64 pictures side by side, 16 colours)
into gallery-*.bmp beside this script. Run it again after changing a picture."""
import math
import pathlib
import struct

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(16)
S = 64


class Picture:
    def __init__(self):
        self.p = [[WHITE] * S for _ in range(S)]

    def dot(self, x, y, c):
        if 0 <= x < S and 0 <= y < S:
            self.p[int(y)][int(x)] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1 - 1, y0, c), self.line(x0, y1 - 1, x1 - 1, y1 - 1, c)
        self.line(x0, y0, x0, y1 - 1, c), self.line(x1 - 1, y0, x1 - 1, y1 - 1, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for d in range(width):
                self.dot(round(x), round(y) + d, c)

    def poly(self, points, c):
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= y + 0.5 < by) or (by <= y + 0.5 < ay):
                    xs.append(ax + (y + 0.5 - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(round(a), round(b)):
                    self.dot(x, y, c)

    def disc(self, cx, cy, r, c, ry=None):
        ry = ry or r
        for y in range(int(cy - ry), int(cy + ry) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if ((x + 0.5 - cx) / r) ** 2 + ((y + 0.5 - cy) / ry) ** 2 <= 1:
                    self.dot(x, y, c)

    def pie(self, cx, cy, r, ry, slices):
        for y in range(int(cy - ry), int(cy + ry) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                dx, dy = (x + 0.5 - cx) / r, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy > 1:
                    continue
                a = (math.degrees(math.atan2(-dy, dx)) + 360) % 360
                total = 0
                for share, c in slices:
                    total += share
                    if a < total * 360:
                        self.dot(x, y, c)
                        break

    def axes(self):
        self.line(8, 6, 8, 56, BLACK)
        self.line(8, 56, 58, 56, BLACK)


def pie2d(p):
    p.pie(32, 32, 26, 26, [(0.35, RED), (0.25, BLUE), (0.2, YELLOW), (0.2, LIME)])


def polar(p):
    for r in (8, 16, 24):
        for a in range(0, 360, 3):
            p.dot(32 + r * math.cos(math.radians(a)), 32 + r * math.sin(math.radians(a)), SILVER)
    p.line(8, 32, 56, 32, GREY), p.line(32, 8, 32, 56, GREY)
    pts = [(32 + (10 + 12 * ((i * 7) % 3) / 2) * math.cos(i * math.pi / 4),
            32 + (10 + 12 * ((i * 7) % 3) / 2) * math.sin(i * math.pi / 4)) for i in range(8)]
    for a, b in zip(pts, pts[1:] + pts[:1]):
        p.line(a[0], a[1], b[0], b[1], BLUE)


def bubble(p):
    p.axes()
    for x, y, r, c in ((20, 40, 7, RED), (36, 24, 10, BLUE), (50, 42, 5, LIME), (46, 14, 4, FUCHSIA)):
        p.disc(x, y, r, c)


def scatter(p):
    p.axes()
    for x, y in ((14, 48), (18, 40), (24, 44), (28, 32), (34, 34), (38, 22), (44, 26), (50, 14), (54, 20)):
        p.rect(x - 2, y - 2, x + 2, y + 2, BLUE)


def line(p):
    p.axes()
    for pts, c in (([14, 40, 32, 46, 20, 30], RED), ([48, 30, 36, 22, 26, 12], BLUE)):
        for i in range(5):
            p.line(12 + i * 9, pts[i], 12 + (i + 1) * 9, pts[i + 1], c, 2)


def bar2d(p):
    p.axes()
    for i, (h, c) in enumerate(((30, RED), (42, BLUE), (20, YELLOW), (36, LIME))):
        p.rect(13 + i * 11, 56 - h, 21 + i * 11, 56, c)
        p.frame(13 + i * 11, 56 - h, 21 + i * 11, 57, BLACK)


def area(p):
    p.axes()
    top = [(9, 30), (20, 20), (32, 28), (44, 14), (57, 22)]
    mid = [(9, 44), (20, 38), (32, 42), (44, 34), (57, 40)]
    p.poly(top + [(57, 55), (9, 55)], BLUE)
    p.poly(mid + [(57, 55), (9, 55)], AQUA)


def gantt(p):
    p.axes()
    for i, (a, b, c) in enumerate(((12, 30, RED), (22, 46, BLUE), (34, 54, LIME), (16, 40, YELLOW))):
        p.rect(a, 10 + i * 11, b, 17 + i * 11, c)
        p.frame(a, 10 + i * 11, b, 18 + i * 11, BLACK)


def highlow(p):
    p.axes()
    for i, (hi, lo, cl) in enumerate(((14, 36, 22), (20, 44, 30), (10, 30, 16), (24, 50, 40), (16, 38, 26))):
        x = 14 + i * 9
        p.line(x, hi, x, lo, NAVY, 1)
        p.line(x, cl, x + 3, cl, RED)


def candle(p):
    p.axes()
    for i, (hi, o, c, lo) in enumerate(((12, 20, 34, 40), (18, 36, 26, 46), (10, 16, 28, 34), (22, 40, 30, 50))):
        x = 16 + i * 11
        p.line(x, hi, x, lo, BLACK)
        p.rect(x - 3, min(o, c), x + 4, max(o, c), WHITE if o > c else BLACK)
        p.frame(x - 3, min(o, c), x + 4, max(o, c) + 1, BLACK)


def boxwhisker(p):
    p.axes()
    for i, (hi, q3, m, q1, lo) in enumerate(((10, 20, 26, 32, 44), (16, 26, 30, 38, 50), (8, 16, 22, 28, 36))):
        x = 18 + i * 15
        p.line(x, hi, x, lo, BLACK)
        p.line(x - 3, hi, x + 3, hi, BLACK), p.line(x - 3, lo, x + 3, lo, BLACK)
        p.rect(x - 5, q3, x + 6, q1, AQUA)
        p.frame(x - 5, q3, x + 6, q1 + 1, BLACK)
        p.line(x - 5, m, x + 5, m, RED)


def timeseries(p):
    p.axes()
    y = 40
    prev = (9, y)
    for x in range(11, 58, 2):
        y = max(10, min(54, y + ((x * 37) % 11) - 5.5))
        p.line(prev[0], prev[1], x, y, BLUE)
        prev = (x, y)
    p.line(9, 32, 57, 32, GREY)


def pie3d(p):
    for d in range(8, 0, -1):
        p.pie(32, 28 + d, 28, 16, [(0.35, MAROON), (0.25, NAVY), (0.2, OLIVE), (0.2, GREEN)])
    p.pie(32, 28, 28, 16, [(0.35, RED), (0.25, BLUE), (0.2, YELLOW), (0.2, LIME)])


def box3d(p, x, y0, y1, w, d, front, top, side):
    p.rect(x, y0, x + w, y1, front)
    p.poly([(x, y0), (x + d, y0 - d), (x + w + d, y0 - d), (x + w, y0)], top)
    p.poly([(x + w, y0), (x + w + d, y0 - d), (x + w + d, y1 - d), (x + w, y1)], side)


def bar3d(p):
    p.axes()
    for i, (h, c, t, s) in enumerate(((26, RED, FUCHSIA, MAROON), (38, BLUE, AQUA, NAVY), (18, YELLOW, WHITE, OLIVE),
                                      (32, LIME, WHITE, GREEN))):
        box3d(p, 12 + i * 11, 56 - h, 56, 7, 4, c, t, s)


def tape(p):
    p.axes()
    for k, (pts, c, t) in enumerate((([38, 30, 36, 24, 28], BLUE, AQUA), ([48, 42, 46, 38, 40], RED, FUCHSIA))):
        off = 6 - k * 6
        for i in range(4):
            x0, x1 = 12 + i * 10 + off, 12 + (i + 1) * 10 + off
            y0, y1 = pts[i] - off, pts[i + 1] - off
            p.poly([(x0, y0), (x1, y1), (x1, y1 + 6), (x0, y0 + 6)], c)
            p.poly([(x0, y0), (x0 + 4, y0 - 4), (x1 + 4, y1 - 4), (x1, y1)], t)


def area3d(p):
    p.axes()
    for k, (pts, c, t) in enumerate((([28, 18, 26, 14, 22], NAVY, BLUE), ([40, 32, 38, 30, 36], MAROON, RED))):
        off = 6 - k * 6
        xs = [12 + i * 10 + off for i in range(5)]
        ys = [y - off for y in pts]
        p.poly([(x, y) for x, y in zip(xs, ys)] + [(xs[-1], 55 - off), (xs[0], 55 - off)], c)
        p.poly([(xs[0], ys[0]), (xs[0] + 4, ys[0] - 4)] + [(x + 4, y - 4) for x, y in zip(xs[1:], ys[1:])][::1] +
               [(xs[-1], ys[-1])] + [(x, y) for x, y in zip(xs[::-1], ys[::-1])][1:-1], t)


def cage(p):
    p.line(10, 54, 42, 54, GREY), p.line(10, 54, 10, 18, GREY), p.line(42, 54, 56, 42, GREY)
    p.line(10, 18, 24, 6, GREY), p.line(24, 6, 24, 42, GREY), p.line(24, 42, 56, 42, GREY)
    p.line(10, 54, 24, 42, GREY), p.line(24, 6, 56, 6, SILVER), p.line(56, 6, 56, 42, SILVER)


def scatter3d(p):
    cage(p)
    for x, y, h, c in ((20, 50, 20, RED), (30, 46, 28, BLUE), (40, 50, 14, LIME), (34, 40, 34, FUCHSIA), (48, 44, 22, NAVY)):
        p.line(x, y, x, y - h, GREY)
        p.disc(x, y - h, 3, c)


def surface(p):
    colours = [BLUE, AQUA, LIME, YELLOW, RED]
    n = 6
    def at(i, j):
        h = 10 * math.sin(i / 1.6) * math.cos(j / 2.0) + 4
        return 8 + i * 6 + j * 3, 44 - j * 4 + i * 1 - h, h
    for j in range(n - 1, -1, -1):
        for i in range(n):
            if i + 1 >= n or j + 1 >= n:
                continue
            a, b, c, d = at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)
            h = (a[2] + b[2] + c[2] + d[2]) / 4
            colour = colours[max(0, min(4, int((h + 6) / 5)))]
            quad = [(a[0], a[1]), (b[0], b[1]), (c[0], c[1]), (d[0], d[1])]
            p.poly(quad, colour)
            for (x0, y0), (x1, y1) in zip(quad, quad[1:] + quad[:1]):
                p.line(x0, y0, x1, y1, BLACK)


STRIPS = {
    "gallery-2d-1.bmp": [pie2d, polar, bubble, scatter],
    "gallery-2d-2.bmp": [line, bar2d, area, gantt],
    "gallery-2d-3.bmp": [highlow, candle, boxwhisker, timeseries],
    "gallery-3d-1.bmp": [pie3d, bar3d, tape, area3d],
    "gallery-3d-2.bmp": [scatter3d, surface],
}


def write(path, pictures):
    width = S * len(pictures)
    stride = (width // 2 + 3) & ~3
    rows = []
    for y in range(S - 1, -1, -1):
        pixels = [pic.p[y][x % S] for pic in pictures for x in range(S)]
        row = bytes((pixels[i] << 4) | pixels[i + 1] for i in range(0, width, 2))
        rows.append(row + bytes(stride - len(row)))
    image = b"".join(rows)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, S, 1, 4, 0, len(image), 2835, 2835, 16, 0)
    path.write_bytes(header + info + palette + image)


here = pathlib.Path(__file__).resolve().parent
for name, drawers in STRIPS.items():
    pictures = []
    for draw in drawers:
        p = Picture()
        draw(p)
        p.frame(0, 0, S, S, SILVER)
        pictures.append(p)
    write(here / name, pictures)
