"""Where a colour stands in a screenshot: what a colour count alone cannot tell, such as
whether a sliding line of text has reached its place."""

import subprocess
from pathlib import Path

from .x11 import TOOL_TIMEOUT_S, Rect


def colour_bounds(image: Path, rect: Rect, colour: str):
    """The smallest rectangle (relative to `rect`) holding every pixel of `colour`
    ('#rrggbb') inside `rect` of `image`, or None when there is none."""
    rgb = subprocess.run(
        ["convert", str(image), "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}",
         "+repage", "-depth", "8", "rgb:-"],
        capture_output=True, check=True, timeout=TOOL_TIMEOUT_S).stdout
    wanted = bytes.fromhex(colour.lstrip("#"))
    xs, ys = [], []
    for row in range(rect.height):
        line = rgb[row * rect.width * 3:(row + 1) * rect.width * 3]
        at = line.find(wanted)
        while at != -1:
            if at % 3 == 0:
                xs.append(at // 3)
                ys.append(row)
            at = line.find(wanted, at + 1)
    if not xs:
        return None
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def crop(image: Path, rect: Rect, out: Path):
    """`rect` of `image`, saved as its own picture."""
    subprocess.run(["convert", str(image), "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}",
                    "+repage", str(out)], capture_output=True, check=True, timeout=TOOL_TIMEOUT_S)
    return out
