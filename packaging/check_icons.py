#!/usr/bin/env python3
"""Checks the installed hicolor icons against the XPM picture they were rendered from.

    check_icons.py <hicolor-dir> <icon-name> <picture.xpm> <size>...

Each size must exist as <size>x<size>/apps/<icon-name>.png, use only the picture's own
colours (nothing blended), show the picture unchanged at its own size, and be a plain
nearest-neighbour enlargement or reduction at every other size.
"""
import re
import struct
import sys
import zlib
from pathlib import Path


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


def unfilter(kind, row, prior, bpp):
    out = bytearray(row)
    for i in range(len(out)):
        left = out[i - bpp] if i >= bpp else 0
        up = prior[i]
        upleft = prior[i - bpp] if i >= bpp else 0
        if kind == 1:
            out[i] = (out[i] + left) & 0xFF
        elif kind == 2:
            out[i] = (out[i] + up) & 0xFF
        elif kind == 3:
            out[i] = (out[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            p = left + up - upleft
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
            out[i] = (out[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upleft)) & 0xFF
    return out


def read_png(path):
    """8-bit palette, RGB or RGBA PNGs without interlace: what an icon tool writes."""
    data = Path(path).read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    chunks, pos = {}, 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError(f"bad CRC in {kind.decode()}")
        chunks[kind] = chunks.get(kind, b"") + body
        pos += 12 + length
    width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    bpp = {3: 1, 2: 3, 6: 4}.get(ctype)
    if depth != 8 or bpp is None or interlace:
        raise ValueError(f"unsupported PNG layout (depth {depth}, type {ctype})")
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = width * bpp
    palette = chunks.get(b"PLTE", b"")
    alpha = chunks.get(b"tRNS", b"")
    pixels, prior = [], bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        prior = unfilter(raw[start], raw[start + 1:start + 1 + stride], prior, bpp)
        row = []
        for x in range(width):
            if ctype == 3:
                i = prior[x]
                row.append(tuple(palette[3 * i:3 * i + 3]) + (alpha[i] if i < len(alpha) else 255,))
            else:
                px = tuple(prior[x * bpp:(x + 1) * bpp])
                row.append(px if bpp == 4 else px + (255,))
        pixels.append(row)
    return pixels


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
        except (OSError, ValueError, KeyError, zlib.error) as error:
            found = [getattr(error, "strerror", None) or str(error)]
        for problem in found:
            print(f"check_icons: {path}: {problem}", file=sys.stderr)
        failed |= bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
