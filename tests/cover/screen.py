"""Comparing screenshots: how many pixels differ, and where."""

import re
import subprocess
from pathlib import Path

TOOL_TIMEOUT_S = 15


def _masked(path: Path, masks):
    """A copy of the image with each rectangle (x, y, width, height) painted black."""
    if not masks:
        return path
    draws = []
    for x, y, width, height in masks:
        draws += ["-draw", f"rectangle {x},{y} {x + width - 1},{y + height - 1}"]
    masked = path.with_name(path.stem + "-masked.png")
    subprocess.run(["convert", str(path), "-fill", "black", *draws, str(masked)], check=True,
                   timeout=TOOL_TIMEOUT_S)
    return masked


def differing_pixels(a: Path, b: Path, masks=(), fuzz=None):
    """Pixels that differ between two screenshots of one size, outside the masks; with
    `fuzz` (as "1%") colours that close count as equal."""
    tolerance = ["-fuzz", fuzz] if fuzz else []
    result = subprocess.run(["compare", "-metric", "AE", *tolerance, str(_masked(a, masks)),
                             str(_masked(b, masks)), "null:"],
                            capture_output=True, text=True, timeout=TOOL_TIMEOUT_S)
    return int(float(result.stderr.split()[0]))
