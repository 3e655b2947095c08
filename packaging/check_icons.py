#!/usr/bin/env python3
"""Checks the installed hicolor icons against the XPM picture they were rendered from.

    check_icons.py <hicolor-dir> <icon-name> <picture.xpm> <size>...

Each size must exist as <size>x<size>/apps/<icon-name>.png, use only the picture's own
colours (nothing blended), show the picture unchanged at its own size, and be a plain
nearest-neighbour enlargement or reduction at every other size.
"""
import re
import sys
from pathlib import Path

from PIL import Image


def read_xpm(path):
    lines = re.findall(r'"([^"]*)"', Path(path).read_text())
    width, height, ncolors, cpp = map(int, lines[0].split()[:4])
    colors = {}
    for entry in lines[1:1 + ncolors]:
        value = entry[cpp:].split()[1]
        colors[entry[:cpp]] = (0, 0, 0, 0) if value.lower() == "none" else (
            int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    rows = lines[1 + ncolors:1 + ncolors + height]
    return [[colors[row[x * cpp:(x + 1) * cpp]] for x in range(width)] for row in rows]


def read_png(path):
    """The PNG's pixels as rows of (r, g, b, a)."""
    with Image.open(path) as image:
        if image.format != "PNG":
            raise ValueError("not a PNG")
        rgba = image.convert("RGBA")
    pixels = list(rgba.getdata())
    return [pixels[y * rgba.width:(y + 1) * rgba.width] for y in range(rgba.height)]


def covering(i, target, source):
    """Source indices a target pixel overlaps when `target` pixels span `source` ones."""
    first = i * source // target
    last = -(-(i + 1) * source // target) - 1
    return range(first, max(first, last) + 1)


def problems(icon, picture):
    size, src = len(icon), len(picture)
    if any(len(row) != size for row in icon):
        yield "not square"
        return
    own = {px for row in picture for px in row}
    foreign = {px for row in icon for px in row} - own
    if foreign:
        yield f"colours not in the picture: {sorted(foreign)[:4]}"
    for y in range(size):
        for x in range(size):
            spots = {picture[sy][sx] for sy in covering(y, size, src) for sx in covering(x, size, src)}
            if icon[y][x] not in spots:
                yield f"pixel ({x},{y}) is not one of the picture's pixels under it"
                return


def main(hicolor, name, xpm, *sizes):
    picture = read_xpm(xpm)
    failed = False
    for size in map(int, sizes):
        path = Path(hicolor) / f"{size}x{size}" / "apps" / f"{name}.png"
        try:
            icon = read_png(path)
            found = list(problems(icon, picture)) if len(icon) == size else [f"is {len(icon)} high"]
        except (OSError, ValueError, KeyError) as error:
            found = [getattr(error, "strerror", None) or str(error)]
        for problem in found:
            print(f"check_icons: {path}: {problem}", file=sys.stderr)
        failed |= bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
