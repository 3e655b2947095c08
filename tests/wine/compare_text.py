#!/usr/bin/env python3
"""The Windows program's text under Wine, label by label, beside the Linux program's as
its classic renderer draws it: the same windows in the same states, each text's box of ink
found in the pixels. In a fresh prefix Wine may have neither the bitmap "MS Sans Serif" nor
"Times New Roman", and its theme its own colours: the Windows text must then show and fit
where the layout puts it, its ink clear of the area's right edge (clipped text runs into
it) and within its bottom, whatever face stands in. Both boxes are printed.

usage: compare_text.py WINE_SHOTS LINUX_SHOTS [SIDE_BY_SIDE_DIR]
WINE_SHOTS holds prank_test.py's screenshots of the whole screen, LINUX_SHOTS the client
areas jestro_shots renders; JESTRO_LAYOUT names the forms' description the build
writes, where the controls stand. With SIDE_BY_SIDE_DIR, each window is also written there as
one picture: the Windows program on the left, the Linux program on the right."""

import sys
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from harness import layout  # noqa: E402
from harness.x11 import Rect  # noqa: E402

BLACK, DARK, RED, BLUE = (0, 0, 0), (128, 128, 128), (255, 0, 0), (0, 0, 255)

# Where each kind of control draws its text inside its rect: (left, top, right, bottom)
# insets, a negative right or bottom being the strip's own width or height instead. Buttons
# are cut inside their bevels and focus lines, check boxes right of their marks, groups to
# their caption strip or their items.
INSETS = {
    "Button": (5, 5, 5, 5),
    "CheckBox": (17, 0, 0, 0),
    "RadioGroup items": (24, 12, 4, 3),
    "RadioGroup caption": (8, 0, -60, -11),
    "GroupBox caption": (6, 0, -120, -11),
    "Label": (0, 0, 0, 0),
}


def region(form_name, name, colour):
    """(name, left, top, width, height, ink colour) of a control's text in client
    coordinates; name is the control's, then the part of it meant, if any."""
    control_name, _, part = name.partition(" ")
    found = layout.form(form_name)
    control = found[control_name]
    left, top, right, bottom = INSETS[f"{control.kind} {part}".strip()]
    rect = control.rect
    width = -right if right < 0 else rect.width - left - right
    height = -bottom if bottom < 0 else rect.height - top - bottom
    if control.kind == "Label":
        width, height = label_area(found, control)
    return (name, rect.x + left, rect.y + top, width, height, colour)


def label_area(found, label):
    """A label's width and height for its text: an auto-sized one, measured by the headless
    font and grown with its caption, reaches its parent's edge; any label stops where a shown
    control laid out below it begins."""
    rect = label.rect
    width = rect.width
    if label.auto_size:
        parent = (found[label.parent].rect if label.parent in found.controls
                  else Rect(0, 0, *found.size))
        width = parent.x + parent.width - rect.x
    bottom = min([other.rect.y for other in found.controls.values()
                  if other.visible and other.parent == label.parent
                  and rect.y < other.rect.y < rect.y + rect.height
                  and other.rect.x < rect.x + width and rect.x < other.rect.x + other.rect.width],
                 default=rect.y + rect.height)
    return width, bottom - rect.y


def regions(form_name, *names, colour=BLACK):
    return [region(form_name, name, colour) for name in names]


SETUP_OFFER = regions("FrmMain", "Label1", "Label2", "Button1", "Button2")
SETUP_WARNING = [*regions("FrmMain", "Label1", colour=RED), *regions("FrmMain", "Button1")]
SETUP_CLOSING = regions("FrmMain", "Label2", "Button2")
FORMAT_LABELS = regions("FrmFormat", "Label1", "GroupBox1 caption", "Label2")
FORMAT_OPTIONS = ("RadioGroup1 caption", "RadioGroup1 items", "CB1", "CB2", "CB3", "Button1")
# While the bar runs the options and Start are disabled: dark grey, etched in white.
FORMAT_RUNNING = [*FORMAT_LABELS, *regions("FrmFormat", "LblStatus"),
                  *regions("FrmFormat", *FORMAT_OPTIONS, colour=DARK)]
FORMAT_FINISHED = [*FORMAT_LABELS, *regions("FrmFormat", *FORMAT_OPTIONS, "Button2")]
ABOUT = [*regions("AboutBox", "ProductName", colour=BLUE),
         *regions("AboutBox", "Version", "Copyright", "Comments", "Label1", "Label2", "Label3",
                  "OKButton")]

# (state, Wine shot, client origin on its screen, Linux shot, regions). The client area lies
# 3, 22 inside the window's place.
STATES = [
    ("setup-offer", "1-offer", (329, 347), "setup-1-offer", SETUP_OFFER),
    ("setup-warning", "2-warning", (329, 347), "setup-2-countdown", SETUP_WARNING),
    ("format-running", "4-half-way", (76, 47), "format-4-tick17-formatting", FORMAT_RUNNING),
    ("format-finished", "5-finished", (76, 47), "format-7-tick21-finished", FORMAT_FINISHED),
    ("setup-closing", "6-closing", (200, 150), "setup-3-closing-message", SETUP_CLOSING),
    ("about", "7-about", (363, 287), "about-1-idle", ABOUT),
]
SIDE_BY_SIDE = ("setup-offer", "setup-warning", "format-running", "about")


def ink_box(picture, region, face=None):
    """The box (left, top, right, bottom) of the region's pixels of exactly the ink
    colour (with `face`, of any colour far from the face's), in region coordinates, and
    how many there are; None for no ink."""
    _, left, top, width, height, colour = region
    # Disabled text is drawn light, above the frames' etched lines; enabled text dark.
    far = 60 if colour == DARK else 100
    inked_at = ((lambda p: p == colour) if face is None else
                (lambda p: max(abs(a - b) for a, b in zip(p, face)) > far))
    # Clipped to the picture: nothing beyond its edge counts as ink.
    pixels = picture.load()
    inked = [(x, y) for y in range(min(height, picture.height - top))
             for x in range(min(width, picture.width - left))
             if inked_at(pixels[left + x, top + y])]
    if not inked:
        return None, 0
    xs, ys = [x for x, _ in inked], [y for _, y in inked]
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), len(inked)


def side_by_side(wine, linux, path):
    """The two pictures side by side, 8 white pixels apart, on white."""
    both = Image.new("RGB", (wine.width + 8 + linux.width, max(wine.height, linux.height)), "white")
    both.paste(wine, (0, 0))
    both.paste(linux, (wine.width + 8, 0))
    both.save(path)


def main():
    wine_dir, linux_dir = Path(sys.argv[1]), Path(sys.argv[2])
    pictures = Path(sys.argv[3]) if len(sys.argv) > 3 else None
    passed = failed = 0
    for state, wine_shot, (x, y), linux_shot, regions in STATES:
        linux_path, wine_path = linux_dir / f"{linux_shot}.png", wine_dir / f"{wine_shot}.png"
        with Image.open(linux_path) as opened:
            linux = opened.convert("RGB")
        with Image.open(wine_path) as opened:
            wine = opened.convert("RGB").crop((x, y, x + linux.width, y + linux.height))
        if pictures and state in SIDE_BY_SIDE:
            side_by_side(wine, linux, pictures / f"side-by-side-{state}.png")
        face = wine.getpixel((1, 1))  # the form's background, just inside its corner
        for region in regions:
            wine_box, wine_ink = ink_box(wine, region, face)
            linux_box, linux_ink = ink_box(linux, region)
            name = f"{state}: {region[0]}"
            width, height = region[3], region[4]
            if wine_box is not None and wine_box[2] < width and wine_box[3] <= height:
                passed += 1
                print(f"ok   {name}: Windows {wine_box}, {wine_ink} pixels; "
                      f"Linux {linux_box}, {linux_ink} pixels; area {width}x{height}")
            else:
                failed += 1
                print(f"FAIL {name}: Windows {wine_box}, {wine_ink} pixels; "
                      f"Linux {linux_box}, {linux_ink} pixels; area {width}x{height}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
