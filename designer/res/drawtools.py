#!/usr/bin/env python3
"""Draws the tool palette's button pictures (selector.bmp .. revert.bmp) from the small
drawings below:  python3 designer/res/drawtools.py designer/res

Each is 20 x 20, 24-bit: '#' black, 'b' blue, 'g' grey, 'r' red, anything else the
button face."""
import struct
import sys
from pathlib import Path

COLOURS = {'#': (0, 0, 0), 'b': (0, 0, 160), 'g': (128, 128, 128), 'r': (192, 0, 0)}
FACE = (192, 192, 192)

DRAWINGS = {
    'selector': [
        "", "", "      #", "      ##", "      #o#", "      #oo#", "      #ooo#", "      #oooo#",
        "      #ooooo#", "      #oooooo#", "      #ooo####", "      #o#o#", "      ## #o#",
        "      #   #o#", "           #o#", "            ##"],
    'bkgd': [
        "", "", "", "   ##############", "   ##    ##    ##", "   #     ##     #", "         ##",
        "         ##", "         ##", "         ##", "         ##", "         ##", "         ##",
        "         ##", "       ######"],
    'item': [
        "", "", "", "", "  ################", "  #              #", "  #  bbb  b   b  #",
        "  #  b  b b   b  #", "  #  bbb  bbbbb  #", "  #  b  b b   b  #", "  #  bbb  b   b  #",
        "  #              #", "  ################"],
    'box': [
        "", "", "", "  ################", "  #              #", "  #              #", "  #              #",
        "  #              #", "  #              #", "  #              #", "  #              #",
        "  #              #", "  #              #", "  #              #", "  ################"],
    'picture': [
        "", "", "", "  ################", "  #              #", "  #          rr  #", "  #         rrrr #",
        "  #          rr  #", "  #     b        #", "  #    bbb       #", "  #   bbbbb  b   #",
        "  #  bbbbbbbbbb  #", "  # bbbbbbbbbbbb #", "  #bbbbbbbbbbbbbb#", "  ################"],
    'line': [
        "", "", "", "", "", "", "", "", "", "  gggggggggggggggg", "  ################",
        "  gggggggggggggggg"],
    'graph': [
        "", "", "", "  #", "  #          rr", "  #          rr", "  #     bb   rr", "  #     bb   rr",
        "  #     bb   rr", "  # gg  bb   rr", "  # gg  bb   rr", "  # gg  bb   rr", "  # gg  bb   rr",
        "  # gg  bb   rr", "  ################"],
    'xtabpal': [
        "", "", "", "  ################", "  #gggg#   #   #", "  #gggg#   #   #", "  ################",
        "  #gggg#bb #   #", "  #gggg#bb #   #", "  ################", "  #gggg#   #bb #",
        "  #gggg#   #bb #", "  ################"],
    'norevert': [
        "", "", "", "      #", "      ##", "      #o#", "      #oo#", "      #ooo#", "      #oooo#",
        "      #ooo##", "      #o#o#", "      ## #o#", "           #"],
    'revert': [
        "", "", "", "  ####     #", "    ##     ##", "   # #     #o#", "  #  #     #oo#", "  #        #ooo#",
        "  #        #oooo#", "   #       #ooo##", "    ###### #o#o#", "           ## #o#",
        "                #"],
}


def bmp(rows):
    size = 20
    stride = (size * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(size - 1, -1, -1):
        row = rows[y] if y < len(rows) else ""
        line = bytearray()
        for x in range(size):
            ch = row[x] if x < len(row) else ' '
            r, g, b = (255, 255, 255) if ch == 'o' else COLOURS.get(ch, FACE)
            line += bytes((b, g, r))
        line += b'\0' * (stride - len(line))
        pixels += line
    header = struct.pack('<IiiHHIIiiII', 40, size, size, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(pixels), 0, 0, 14 + len(header)) + header + pixels


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else '.')
    for name, rows in DRAWINGS.items():
        (out / f'{name}.bmp').write_bytes(bmp(rows))


if __name__ == '__main__':
    main()
