#!/usr/bin/env python3
"""Turns a 16-colour XPM picture into a Windows icon file: one image, 4 bits per
pixel in the standard 16-colour palette, with an empty mask (every pixel opaque).

usage: xpm_to_ico.py PICTURE.xpm ICON.ico
"""
import re
import struct
import sys

# The standard 16-colour palette, in its fixed order.
PALETTE = [
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
]


def read_xpm(text):
    lines = re.findall(r'"((?:[^"\\]|\\.)*)"', text)
    width, height, colours, chars = (int(v) for v in lines[0].split()[:4])
    index_of = {}
    for entry in lines[1:1 + colours]:
        key, rest = entry[:chars], entry[chars:].split()
        if rest[:1] != ["c"] or not rest[1].startswith("#") or len(rest[1]) != 7:
            sys.exit(f"xpm_to_ico: colour {entry!r} is not 'c #RRGGBB'")
        rgb = int(rest[1][1:], 16)
        if rgb not in PALETTE:
            sys.exit(f"xpm_to_ico: #{rgb:06X} is not in the standard 16-colour palette")
        index_of[key] = PALETTE.index(rgb)
    rows = lines[1 + colours:1 + colours + height]
    if len(rows) != height or any(len(row) != width * chars for row in rows):
        sys.exit("xpm_to_ico: the pixel rows do not match the header")
    return width, height, [[index_of[row[x:x + chars]] for x in range(0, len(row), chars)]
                           for row in rows]


def icon(width, height, pixels):
    if width != 32 or height != 32:
        sys.exit("xpm_to_ico: the icon must be 32 by 32 pixels")
    # Rows bottom-up, two pixels a byte (left one in the high nibble).
    xor = b"".join(bytes(row[x] << 4 | row[x + 1] for x in range(0, width, 2))
                   for row in reversed(pixels))
    mask_row = (width + 31) // 32 * 4
    mask = bytes(mask_row * height)
    palette = b"".join(struct.pack("<BBBB", c & 0xFF, c >> 8 & 0xFF, c >> 16, 0) for c in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="ascii") as source:
        data = icon(*read_xpm(source.read()))
    with open(sys.argv[2], "wb") as target:
        target.write(data)


if __name__ == "__main__":
    main()
