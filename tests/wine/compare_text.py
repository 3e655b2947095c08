#!/usr/bin/env python3
"""The Qt program's text against the Windows program's under Wine, label by label: the
same windows in the same states, each text's box of ink found in the pixels. Both draw
the dialog font from Wine's bitmap "MS Sans Serif" and "Times New Roman" from Liberation
Serif, so each box must match to the pixel.

usage: compare_text.py WINE_SHOTS QT_SHOTS [SIDE_BY_SIDE_DIR]
WINE_SHOTS holds prank_test.py's screenshots of the whole screen, QT_SHOTS the client
areas jestro_shots renders. With SIDE_BY_SIDE_DIR, each window is also written there as
one picture: the Windows program on the left, the Qt program on the right."""

import subprocess
import sys
from pathlib import Path

BLACK, DARK, RED, BLUE = (0, 0, 0), (128, 128, 128), (255, 0, 0), (0, 0, 255)

# Text regions in client coordinates: (label, left, top, width, height, ink colour).
# Buttons and boxes are cut inside their bevels and focus lines, check boxes and radio
# buttons right of their marks.
SETUP = [("Button1", 277, 21, 65, 15, BLACK), ("Button2", 277, 61, 65, 15, BLACK)]
SETUP_OFFER = [("Label1", 16, 8, 241, 14, BLACK), ("Label2", 16, 48, 241, 33, BLACK)] + SETUP
SETUP_WARNING = [("Label1", 16, 8, 241, 40, RED), SETUP[0]]
SETUP_CLOSING = [("Label2", 16, 48, 241, 33, BLACK), SETUP[1]]
FORMAT_LABELS = [
    ("Label1", 8, 8, 60, 14, BLACK),
    ("GroupBox1 caption", 14, 144, 120, 11, BLACK),
    ("Label2", 16, 160, 60, 14, BLACK),
]
FORMAT_OPTIONS = [
    ("RadioGroup1 caption", 16, 56, 60, 11),
    ("RadioGroup1 items", 32, 68, 205, 66),
    ("CB1", 33, 208, 80, 17),
    ("CB2", 33, 228, 176, 17),
    ("CB3", 33, 248, 136, 17),
    ("Button1", 253, 29, 65, 15),
]
# While the bar runs the options and Start are disabled: dark grey, etched in white.
FORMAT_RUNNING = [*FORMAT_LABELS, ("LblStatus", 8, 280, 120, 14, BLACK),
                  *((*region, DARK) for region in FORMAT_OPTIONS)]
FORMAT_FINISHED = [*FORMAT_LABELS, *((*region, BLACK) for region in FORMAT_OPTIONS),
                   ("Button2", 253, 61, 65, 15, BLACK)]
ABOUT = [
    ("ProductName", 88, 24, 120, 20, BLUE),
    ("Version", 88, 48, 120, 14, BLACK),
    ("Copyright", 88, 72, 190, 14, BLACK),
    ("Comments", 16, 88, 120, 14, BLACK),
    ("Label1", 40, 112, 120, 14, BLACK),
    ("Label2", 40, 128, 240, 14, BLACK),
    ("Label3", 40, 144, 240, 14, BLACK),
    ("OKButton", 116, 185, 65, 15, BLACK),
]

# (state, Wine shot, client origin on its screen, Qt shot, regions). The Windows program
# draws its own frames: the client area lies 3, 22 inside the window's place.
STATES = [
    ("setup-offer", "1-offer", (329, 347), "setup-1-offer", SETUP_OFFER),
    ("setup-warning", "2-warning", (329, 347), "setup-2-countdown", SETUP_WARNING),
    ("format-running", "4-half-way", (76, 47), "format-4-tick17-formatting", FORMAT_RUNNING),
    ("format-finished", "5-finished", (76, 47), "format-7-tick21-finished", FORMAT_FINISHED),
    ("setup-closing", "6-closing", (203, 172), "setup-3-closing-message", SETUP_CLOSING),
    ("about", "7-about", (363, 287), "about-1-idle", ABOUT),
]
SIDE_BY_SIDE = ("setup-offer", "setup-warning", "format-running", "about")


class Picture:
    """The pixels of part of a PNG, read through ImageMagick."""

    def __init__(self, path, crop=None):
        command = ["convert", str(path), *(["-crop", crop, "+repage"] if crop else []),
                   "-depth", "8", "ppm:-"]
        data = subprocess.run(command, check=True, capture_output=True).stdout
        magic, width, height, _, self.rgb = data.split(maxsplit=4)
        assert magic == b"P6", magic
        self.width, self.height = int(width), int(height)

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])


def ink_box(picture, region):
    """The box (left, top, right, bottom) of the region's pixels of exactly the ink
    colour, in region coordinates, and how many there are; None for no ink."""
    _, left, top, width, height, colour = region
    inked = [(x, y) for y in range(height) for x in range(width)
             if picture.pixel(left + x, top + y) == colour]
    if not inked:
        return None, 0
    xs, ys = [x for x, _ in inked], [y for _, y in inked]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), len(inked)


def side_by_side(wine_shot, crop, qt_shot, path):
    subprocess.run(["convert", "(", str(wine_shot), "-crop", crop, "+repage", ")",
                    "-size", "8x1", "xc:white", str(qt_shot), "-background", "white",
                    "+append", str(path)], check=True)


def main():
    wine_dir, qt_dir = Path(sys.argv[1]), Path(sys.argv[2])
    pictures = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    passed = failed = 0
    for state, wine_shot, (x, y), qt_shot, regions in STATES:
        qt_path, wine_path = qt_dir / f"{qt_shot}.png", wine_dir / f"{wine_shot}.png"
        qt = Picture(qt_path)
        crop = f"{qt.width}x{qt.height}+{x}+{y}"
        wine = Picture(wine_path, crop)
        if pictures and state in SIDE_BY_SIDE:
            side_by_side(wine_path, crop, qt_path, pictures / f"side-by-side-{state}.png")
        for region in regions:
            (wine_box, wine_ink), (qt_box, qt_ink) = ink_box(wine, region), ink_box(qt, region)
            name = f"{state}: {region[0]}"
            if wine_box is not None and wine_box == qt_box and wine_ink == qt_ink:
                passed += 1
                print(f"ok   {name} {qt_box}, {qt_ink} pixels")
            else:
                failed += 1
                print(f"FAIL {name}: Windows {wine_box}, {wine_ink} pixels; "
                      f"Qt {qt_box}, {qt_ink} pixels")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
