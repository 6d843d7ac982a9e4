#!/usr/bin/env python3
"""Draws the preview's "printer" bitmap (printer.bmp): three 16 x 16 button images
stacked (up, down, disabled). The preview strip sizes all its buttons from it:
python3 designer/res/drawprinter.py designer/res"""
import struct
import sys
from pathlib import Path

PRINTER = [
    "                ",
    "    ########    ",
    "    #oooooo#    ",
    "    #o####o#    ",
    "    #oooooo#    ",
    "  ############  ",
    " #............# ",
    " #............# ",
    " #.........##.# ",
    " #............# ",
    " ##############  ",
    "   #oooooooo#   ",
    "   #o######o#   ",
    "   #oooooooo#   ",
    "   ##########   ",
    "                ",
]
COLOURS = {'#': (0, 0, 0), 'o': (255, 255, 255), '.': (192, 192, 192), ' ': (128, 128, 128)}


def image(shift, grey):
    rows = []
    for y in range(16):
        row = []
        for x in range(16):
            sx, sy = x - shift, y - shift
            ch = PRINTER[sy][sx] if 0 <= sx < 16 and 0 <= sy < 16 and sx < len(PRINTER[sy]) else ' '
            colour = COLOURS[ch]
            if grey and ch == '#':
                colour = (128, 128, 128) if ch != ' ' else colour
                colour = (96, 96, 96)
            row.append(colour)
        rows.append(row)
    return rows


def main(folder):
    rows = image(0, False) + image(1, False) + image(0, True)
    width, height = 16, len(rows)
    stride = width * 3
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            pixels += bytes((b, g, r))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    Path(folder, 'printer.bmp').write_bytes(header + info + pixels)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else '.')
