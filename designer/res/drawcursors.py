#!/usr/bin/env python3
"""Draws the designer's cursors (cursor1.cur .. cursor13.cur) and its window icon
(plxicon.ico) from the small drawings below, so that the resource files can be made
again after a drawing changes:  python3 designer/res/drawcursors.py designer/res

Cursors are 32 x 32 monochrome: '#' black, 'o' white, anything else transparent.
The hot spot is the crossing of the cross hair, or the point marked 'H'."""
import struct
import sys
from pathlib import Path

SIZE = 32


def blank():
    return [[' '] * SIZE for _ in range(SIZE)]


def put(grid, x, y, drawing):
    """Copies a drawing's rows onto the grid at (x, y); spaces leave the grid alone."""
    hot = None
    for dy, row in enumerate(drawing):
        for dx, ch in enumerate(row):
            if ch == ' ':
                continue
            if ch == 'H':
                hot = (x + dx, y + dy)
                ch = '#'
            grid[y + dy][x + dx] = ch
    return hot


def cross_hair(grid, cx=10, cy=10, arm=8):
    """A black cross with a white border, so that it shows on any background."""
    for d in range(-arm, arm + 1):
        for ox, oy in ((d, -1), (d, 1), (-1, d), (1, d)):
            x, y = cx + ox, cy + oy
            if grid[y][x] == ' ':
                grid[y][x] = 'o'
    for d in range(-arm, arm + 1):
        grid[cy][cx + d] = '#'
        grid[cy + d][cx] = '#'
    return (cx, cy)


# Small marks drawn beside the cross hair, telling what a tool makes.
TEXT_MARK = [  # background text: a letter A
    "ooooooooo",
    "oooo#oooo",
    "ooo#o#ooo",
    "ooo#o#ooo",
    "oo#####oo",
    "oo#ooo#oo",
    "o###o###o",
    "ooooooooo",
]
LINE_MARK = [  # line: two rules
    "oooooooooooo",
    "o##########o",
    "oooooooooooo",
    "oooooooooooo",
    "o##########o",
    "oooooooooooo",
]
FIELD_MARK = [  # field: a framed slot with text in it
    "oooooooooooo",
    "o##########o",
    "o#oooooooo#o",
    "o#o#o##o#o#o",
    "o#oooooooo#o",
    "o##########o",
    "oooooooooooo",
]
BOX_MARK = [  # box: an empty square
    "ooooooooo",
    "o#######o",
    "o#ooooo#o",
    "o#ooooo#o",
    "o#ooooo#o",
    "o#ooooo#o",
    "o#######o",
    "ooooooooo",
]
PICTURE_MARK = [  # picture: a framed hill under a sun
    "oooooooooooo",
    "o##########o",
    "o#oooooo###o",
    "o#oooooo###o",
    "o#ooo#oooo#o",
    "o#oo###ooo#o",
    "o#o#####oo#o",
    "o##########o",
    "oooooooooooo",
]
GRAPH_MARK = [  # graph: three bars on an axis
    "oooooooooooo",
    "o#oooooo##oo",
    "o#oooooo##oo",
    "o#ooo##o##oo",
    "o#ooo##o##oo",
    "o#o#o##o##oo",
    "o#o#o##o##oo",
    "o##########o",
    "oooooooooooo",
]
CROSSTAB_MARK = [  # crosstab: a grid of cells
    "ooooooooooo",
    "o#########o",
    "o#ooo#ooo#o",
    "o#########o",
    "o#ooo#ooo#o",
    "o#########o",
    "o#ooo#ooo#o",
    "o#########o",
    "ooooooooooo",
]
SELECTOR = [  # the selector: an arrow whose tip is the hot spot
    "H",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooo#####",
    "#oo#oo#",
    "#o# #oo#",
    "##  #oo#",
    "#    #oo#",
    "     #oo#",
    "      ##",
]
MOVE = [  # move: arrows to the four sides
    "         #         ",
    "        #o#        ",
    "       #ooo#       ",
    "      #ooooo#      ",
    "      ###o###      ",
    "   #    #o#    #   ",
    "  ##    #o#    ##  ",
    " #o######o######o# ",
    "#ooooooooHoooooooo#",
    " #o######o######o# ",
    "  ##    #o#    ##  ",
    "   #    #o#    #   ",
    "      ###o###      ",
    "      #ooooo#      ",
    "       #ooo#       ",
    "        #o#        ",
    "         #         ",
]
WEST_EAST = [
    "   ##          ##   ",
    "  #o#          #o#  ",
    " #oo############oo# ",
    "#oooooooooHooooooooo#",
    " #oo############oo# ",
    "  #o#          #o#  ",
    "   ##          ##   ",
]
NORTH_SOUTH = ["".join(row[i] if i < len(row) else ' ' for row in WEST_EAST) for i in range(21)]


def tool_cursor(mark):
    grid = blank()
    hot = cross_hair(grid)
    put(grid, 13, 14, mark)
    return grid, hot


def drawing_cursor(drawing, x=0, y=0):
    grid = blank()
    hot = put(grid, x, y, drawing)
    return grid, hot


def cursors():
    return {
        1: tool_cursor(TEXT_MARK),
        2: tool_cursor(LINE_MARK),
        3: tool_cursor(FIELD_MARK),
        4: drawing_cursor(SELECTOR),
        5: tool_cursor(BOX_MARK),
        6: drawing_cursor(WEST_EAST, 5, 12),
        7: drawing_cursor(NORTH_SOUTH, 12, 5),
        8: drawing_cursor(WEST_EAST, 5, 12),
        9: drawing_cursor(NORTH_SOUTH, 12, 5),
        10: drawing_cursor(MOVE, 4, 4),
        11: tool_cursor(PICTURE_MARK),
        12: tool_cursor(GRAPH_MARK),
        13: tool_cursor(CROSSTAB_MARK),
    }


def mono_masks(grid):
    """XOR and AND masks of a 1-bit image, rows bottom-up, 4 bytes a row."""
    xor, andm = bytearray(), bytearray()
    for row in reversed(grid):
        xbits = abits = 0
        for ch in row:
            xbits = (xbits << 1) | (1 if ch == 'o' else 0)
            abits = (abits << 1) | (0 if ch in '#o' else 1)
        xor += struct.pack('>I', xbits)
        andm += struct.pack('>I', abits)
    return bytes(xor), bytes(andm)


def cur_file(grid, hot):
    xor, andm = mono_masks(grid)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
    palette = struct.pack('<II', 0x000000, 0xFFFFFF)
    image = header + palette + xor + andm
    directory = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return directory + entry + image


def icon_pixels(size):
    """The Design window's icon: a report page with a folded corner, a blue heading
    band and grey rows of fields, on a transparent ground. (r, g, b) or None."""
    s = size / 32.0
    page = (int(5 * s), int(2 * s), int(26 * s), int(29 * s))
    fold = int(6 * s)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            left, top, right, bottom = page
            inside = left <= x <= right and top <= y <= bottom and not (x > right - fold + (y - top))
            edge = inside and (x in (left, right) or y in (top, bottom) or x == right - fold + (y - top))
            if not inside:
                row.append(None)
            elif edge:
                row.append((0, 0, 0))
            elif top + 3 * s <= y <= top + 6 * s and left + 2 * s <= x <= right - fold:
                row.append((0, 0, 160))
            elif int(y - top) % max(2, int(4 * s)) == 0 and y > top + 8 * s and left + 2 * s <= x <= right - 2 * s \
                    and (x - left) % max(3, int(8 * s)) < max(2, int(6 * s)):
                row.append((128, 128, 128))
            else:
                row.append((255, 255, 255))
        pixels.append(row)
    return pixels


def icon_image(size):
    pixels = icon_pixels(size)
    xor = bytearray()
    andm = bytearray()
    stride_and = ((size + 31) // 32) * 4
    for row in reversed(pixels):
        for p in row:
            xor += bytes((p[2], p[1], p[0])) if p else b'\0\0\0'
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is None else 0)
        bits <<= stride_and * 8 - size
        andm += bits.to_bytes(stride_and, 'big')
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 24, 0, len(xor) + len(andm), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(andm)


def ico_file(sizes=(32, 16)):
    images = [icon_image(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, image in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    return out + b''.join(images)


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    for number, (grid, hot) in cursors().items():
        (folder / f'cursor{number}.cur').write_bytes(cur_file(grid, hot))
    (folder / 'plxicon.ico').write_bytes(ico_file())


if __name__ == '__main__':
    main()
