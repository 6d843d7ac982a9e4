#!/usr/bin/env python3
"""Draws the Quick Crosstabs page pictures (xtab.bmp, xtab1.bmp .. xtab5.bmp):
python3 designer/res/drawxtab.py designer/res

Each is a 96 x 96 table of 4 x 4 cells, 24-bit: the part of the crosstab that its page
defines is coloured (1 the row headings, 2 the column headings, 3 the cells, 4 the
statistics in the cells, 5 the summary row and column, xtab the whole table)."""
import struct
import sys
from pathlib import Path

SIZE = 96
CELL = 22          # the grid's pitch; the table starts at 4
FACE = (192, 192, 192)
PAPER = (255, 255, 255)
HEAD = (160, 200, 240)
BODY = (250, 230, 150)
SUM = (240, 170, 150)
INK = (0, 0, 0)
MARK = (0, 0, 160)

# Which cells are coloured on each page: (column, row) -> colour.
def cells(page):
    out = {}
    for c in range(4):
        for r in range(4):
            head = c == 0 or r == 0
            total = c == 3 or r == 3
            if page in ('xtab1', 'xtab') and c == 0 and r > 0:
                out[(c, r)] = HEAD
            if page in ('xtab2', 'xtab') and r == 0 and c > 0:
                out[(c, r)] = HEAD
            if page in ('xtab3', 'xtab4', 'xtab') and not head and not total:
                out[(c, r)] = BODY
            if page in ('xtab5', 'xtab') and total and not head:
                out[(c, r)] = SUM
    return out


def draw(page):
    pix = [[FACE] * SIZE for _ in range(SIZE)]
    left = 4
    coloured = cells(page)
    for c in range(4):
        for r in range(4):
            colour = coloured.get((c, r), PAPER)
            for y in range(left + r * CELL, left + (r + 1) * CELL):
                for x in range(left + c * CELL, left + (c + 1) * CELL):
                    pix[y][x] = colour
            # Statistics: two short lines in each cell.
            if page == 'xtab4' and (c, r) in coloured:
                for k in (7, 13):
                    for x in range(left + c * CELL + 5, left + (c + 1) * CELL - 5):
                        pix[left + r * CELL + k][x] = MARK
    for i in range(5):
        for t in range(SIZE - 2 * left - 0):
            at = left + i * CELL
            if at < SIZE and left + t <= left + 4 * CELL:
                pix[min(at, SIZE - 1)][left + t] = INK
                pix[left + t][min(at, SIZE - 1)] = INK
    return pix


def bmp(pix):
    stride = (SIZE * 3 + 3) & ~3
    data = bytearray()
    for y in range(SIZE - 1, -1, -1):
        line = bytearray()
        for r, g, b in pix[y]:
            line += bytes((b, g, r))
        line += b'\0' * (stride - len(line))
        data += line
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(data), 0, 0, 14 + len(header)) + header + data


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else '.')
    for page in ('xtab', 'xtab1', 'xtab2', 'xtab3', 'xtab4', 'xtab5'):
        (out / f'{page}.bmp').write_bytes(bmp(draw(page)))


if __name__ == '__main__':
    main()
