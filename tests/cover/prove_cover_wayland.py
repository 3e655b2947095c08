#!/usr/bin/env python3
"""Proves the screen cover on Wayland: weston with two outputs, nested in Xvfb.

    prove_cover_wayland.py [--out DIR] PROBE [ARG...]

The same PROBE as for prove_cover.py, run with QT_QPA_PLATFORM=wayland. Weston's
outputs are X windows, so xdotool drives the pointer and `import` takes the
screenshots; weston-eventdemo logs the clicks that reach the windows beneath.
Checks, on the output holding the pointer (where the cover and the dialog go):
  - the output still looks as it did (no black backdrop): only window frames
    turning inactive and the pointer change;
  - clicks on the window beneath and on the desktop reach nothing;
  - the dialog lies above the cover, stays there after a click on the cover,
    and takes a click, which hides the cover and gives clicks back.
Needs weston and qt6-wayland besides what prove_cover.py needs.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # no cache files beside the sources
from prove_cover import SETTINGS, Failure, Session, check, wait_for  # noqa: E402

OUTPUT = (700, 500)  # each of weston's two outputs
SECOND_OUTPUT_X = 710
PANEL = 32  # the height of the shell's panel
SETTINGS["weston"] = ("1600x800", None, None, 1)


class EventDemo:
    """A Wayland window logging the buttons it receives."""

    def __init__(self, session, title, output):
        self.path = os.path.join(session.out, f"weston-{title}.log")
        before = session.shot(f"{title}-before")
        session.start(["stdbuf", "-oL", "weston-eventdemo", "--log-button", f"--title={title}",
                       "--width=300", "--height=200"], log=self.path)
        time.sleep(1.5)
        box = changed_box(session, before, session.shot(f"{title}-shown"), output)
        check(box, f"{title} did not appear")
        x, y, w, h = box
        self.centre = (x + w // 2, y + h // 2)

    def presses(self):
        with open(self.path) as log:
            return log.read().count("state: pressed")


def changed_box(session, a, b, output):
    """The box of the pixels that differ between two screenshots on one output,
    below its panel (whose clock may tick in between)."""
    x0, y0 = output * SECOND_OUTPUT_X, PANEL
    region = f"{OUTPUT[0]}x{OUTPUT[1] - PANEL}+{x0}+{y0}"
    diff = os.path.join(session.out, "weston-diff.png")
    subprocess.run(["compare", "-fuzz", "2%", "-compose", "src", f"{a}[{region}]",
                    f"{b}[{region}]", diff], capture_output=True)
    found = re.search(r"(\d+)x(\d+)\+(\d+)\+(\d+)",
                      session.run("convert", diff, "-format", "%@", "info:"))
    if not found:
        return None
    w, h, x, y = map(int, found.groups())
    return (x0 + x, y0 + y, w, h)


def output_pixels(session, path):
    cropped = path.replace(".png", "-output.png")
    subprocess.run(["convert", path, "-crop", f"{OUTPUT[0]}x{OUTPUT[1]}+0+0", "+repage",
                    cropped], check=True)
    return cropped


def start_weston(session):
    socket = "cover-wayland"
    session.env["WAYLAND_DISPLAY"] = socket
    session.start(["weston", "--backend=x11-backend.so", "--use-pixman",
                   f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--output-count=2",
                   f"--socket={socket}", "--no-config"],
                  log=os.path.join(session.out, "weston.log"))
    second = wait_for("weston's outputs", lambda: next(
        (w for w, name in session.root_children() if name and name.endswith("screen1")), None))
    session.run("xdotool", "windowmove", str(second), str(SECOND_OUTPUT_X), "0")
    time.sleep(2.0)  # the shell's panel and background


def prove(session, probe):
    start_weston(session)
    session.run("xdotool", "mousemove", str(SECOND_OUTPUT_X + 300), "300")
    right = EventDemo(session, "Right", 1)
    session.run("xdotool", "mousemove", "300", "300")
    left = EventDemo(session, "Left", 0)  # weston opens windows on the pointer's output
    session.click(*left.centre)
    time.sleep(0.3)
    check(left.presses() == 1, "the window beneath does not log clicks")
    before = session.shot("1-before")

    program = session.start(probe, log=os.path.join(session.out, "weston-probe.log"),
                            stdin=subprocess.PIPE)
    time.sleep(2.5)
    covered = session.shot("2-cover")
    changed = session.differing_pixels(output_pixels(session, before),
                                       output_pixels(session, covered))
    check(changed < OUTPUT[0] * OUTPUT[1] // 20,
          f"{changed} pixels of the output changed under the cover")
    session.click(*left.centre)
    session.click(250, 450)
    time.sleep(0.3)
    check(left.presses() == 1, "a click reached the window beneath the cover")

    clicked = session.shot("3-cover-clicked")
    program.stdin.write("dialog\n")
    program.stdin.flush()
    time.sleep(2.0)
    with_dialog = session.shot("4-dialog")
    box = changed_box(session, clicked, with_dialog, 0)
    check(box, "the dialog did not appear")
    x, y, w, h = box
    session.click(*right.centre)
    time.sleep(0.3)
    print("      weston: the other output is " +
          ("not covered (the compositor places the cover)" if right.presses() else "covered"))
    session.click(20 if x > 100 else OUTPUT[0] - 20, OUTPUT[1] - 20)  # on the cover
    time.sleep(0.5)
    session.click(x + w // 2, y + h // 2)
    time.sleep(1.5)
    session.click(*left.centre)
    time.sleep(0.3)
    check(left.presses() == 2, "the dialog took no click above the cover, or input stayed off")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="keep screenshots and logs here")
    parser.add_argument("probe", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.probe:
        parser.error("give the probe program to run")
    out = args.out or tempfile.mkdtemp(prefix="cover-wayland-")
    os.makedirs(out, exist_ok=True)
    try:
        with Session("weston", out) as session:
            session.env["QT_QPA_PLATFORM"] = "wayland"
            prove(session, args.probe)
        print("ok    weston")
        if not args.out:
            shutil.rmtree(out)
        return 0
    except Failure as failure:
        print(f"FAIL  weston: {failure}\nscreenshots and logs in {out}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
