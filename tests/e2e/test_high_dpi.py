"""The program on a screen of twice the usual density, asked for by the X resource Xft.dpi
(the desktop's own way, set on the root window as xrdb -merge would). A twin of the program on a plain 96-dpi server goes through the
same steps at the same time, and every window of the scaled one must be the twin's window
doubled: the same place and size; pictures, the help glyph, bevels, frames, focus dots and
progress blocks enlarged pixel by pixel (nothing smoothed, no hairlines); and each text in
the same rows at twice the size (nothing clipped, nothing wrapped differently). The prank
keeps its timing, and the dedication still stops where the 96-dpi layout puts it."""

import os
import time
from dataclasses import dataclass
from pathlib import Path

from harness.jestro import (ABOUT, ABOUT_FORM, FORMAT, FORMAT_BUTTON2, FORMAT_FORM, MAIN_FORM,
                            RED, SETUP, SETUP_BUTTON1, SETUP_BUTTON2, SETUP_IMAGE1,
                            JestroCase, close_once_accepted)
from harness.program import Program, throwaway_env
from harness.whole_run import AT_ONCE_S, COUNTDOWN_S, FORMAT_REFUSES_S
from harness.x11 import Rect, XServer

SCALE = 2
SCALED_SCREEN = (2048, 1536)
CLIENT_SIZES = {title: (form.size[0] * SCALE, form.size[1] * SCALE) for title, form in
                ((SETUP, MAIN_FORM), (FORMAT, FORMAT_FORM), (ABOUT, ABOUT_FORM))}
FORMAT_PLACE = FORMAT_FORM.place  # designed, not centred

FACE = bytes.fromhex("c0c0c0")
HELP_GLYPH = "#008080"
LIME = "#00ff00"
# How far, in layout pixels, an edge of a text row may move between the two densities:
# the fonts are hinted for each size, and the small one comes out a little narrower. A
# word on another row moves an edge further; a clipped tail pulls the right or bottom
# edge in, which may not be by more than CUT_SLACK.
TEXT_SLACK = 3
CUT_SLACK = 1


def top_rows(rect, rows):
    return Rect(rect.x, rect.y, rect.width, rows)


def bottom_rows(rect, rows):
    return Rect(rect.x, rect.y + rect.height - rows, rect.width, rows)


def inset(rect, left, top, right, bottom):
    return Rect(rect.x + left, rect.y + top, rect.width - left - right,
                rect.height - top - bottom)


def span(first, last):
    """From `first`'s top left to `last`'s bottom right."""
    return Rect(first.x, first.y, last.x + last.width - first.x, last.y + last.height - first.y)


def _main(name):
    return MAIN_FORM[name].rect


def _format(name):
    return FORMAT_FORM[name].rect


def _about(name):
    return ABOUT_FORM[name].rect



# Bevels, frames and focus dots, in layout pixels: drawn at layout size, then enlarged.
SETUP_BEVELS = {
    "first button's top, focus dots": top_rows(_main("Button1"), 6),
    "first button's bottom": bottom_rows(_main("Button1"), 5),
    "second button's top": top_rows(_main("Button2"), 6),
}
_combo = _format("CBSize")
FORMAT_BEVELS = {
    "combo box's top": top_rows(_combo, 3),
    "combo box's arrow button": Rect(_combo.x + _combo.width - 19, _combo.y, 19, _combo.height),
    "buttons' tops": top_rows(_format("Button1"), 4),
    "edit box": _format("Edit1"),
    "first check box": Rect(_format("CB1").x, _format("CB1").y, 14, _format("CB1").height),
    "group box's bottom": bottom_rows(_format("GroupBox1"), 7),
    # The sunken frame's corners split at 2x.
    "progress bar inside": inset(_format("PBFormat"), 1, 1, 1, 1),
}
ABOUT_BEVELS = {
    "panel's top": top_rows(_about("Panel1"), 3),
    "OK's top, focus dots": top_rows(_about("OKButton"), 5),
}

# Regions holding text and nothing else that is drawn (no frame lines), in layout pixels.
SETUP_TEXTS = span(_main("Label1"), _main("Label2"))
SETUP_CLOSING_TEXT = _main("Label2")  # under the smiley


def _above(label, below):
    """From a label to the control below it, as wide as that control."""
    return Rect(label.x, label.y, below.width, below.y - 1 - label.y)


_group, _check = _format("GroupBox1"), _format("CB1")
FORMAT_TEXTS = {
    "Capacity": _above(_format("Label1"), _combo),
    # The items, below the caption and inside the frame.
    "format types": inset(_format("RadioGroup1"), 8, 14, 5, 3),
    "check boxes": Rect(_check.x, _check.y, _group.width - 13,
                        _group.y + _group.height - 5 - _check.y),
    "status": _above(_format("LblStatus"), _format("PBFormat")),
}
ABOUT_PICTURE = _about("ProgramIcon")
ABOUT_OK = ABOUT_FORM["OKButton"].centre
_panel, _product, _comments = _about("Panel1"), _about("ProductName"), _about("Comments")
_panel_right, _panel_bottom = _panel.x + _panel.width, _panel.y + _panel.height
ABOUT_TEXTS = {
    "product, version, copyright": Rect(_product.x, _product.y - 2, _panel_right - 6 - _product.x,
                                        _comments.y - _product.y),
    "author lines": Rect(_comments.x, _comments.y, _panel_right - 3 - _comments.x,
                         _panel_bottom - 5 - _comments.y),
}
# The first line of the dedication stops at 15 in the panel, whatever the density.
DEDICATION_STOPS_S = 26.5 + 10  # 265 steps of 100 ms, and slack


@dataclass(frozen=True)
class Shot:
    """The client area of one window as the screen showed it."""
    path: Path
    scale: int
    width: int
    height: int
    rgb: bytes

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return self.rgb[at:at + 3]

    def inked_span(self, y, x0, x1):
        """First and last column in [x0, x1) of row y not in the face colour, or None."""
        inked = [x for x in range(x0, x1) if self.pixel(x, y) != FACE]
        return (inked[0], inked[-1]) if inked else None


def text_rows(shot, rect):
    """The bands of rows of `rect` (layout pixels) holding anything but the face colour,
    each as (left, top, right, bottom) in layout pixels, edges exclusive on the right and
    the bottom."""
    s = shot.scale
    rows, band = [], None
    for y in range(rect.y * s, (rect.y + rect.height) * s):
        span = shot.inked_span(y, rect.x * s, (rect.x + rect.width) * s)
        if span and band:
            band = [min(band[0], span[0]), band[1], max(band[2], span[1] + 1), y + 1]
        elif span:
            band = [span[0], y, span[1] + 1, y + 1]
        elif band:
            rows.append(band)
            band = None
    if band:
        rows.append(band)
    return [tuple(edge / s for edge in band) for band in rows]


def mismatches(plain, scaled, rect):
    """Layout pixels of `rect` whose enlarged block in `scaled` is not, pixel for pixel,
    the colour `plain` shows there."""
    ratio = scaled.scale // plain.scale
    wrong = []
    for y in range(rect.y, rect.y + rect.height):
        for x in range(rect.x, rect.x + rect.width):
            want = plain.pixel(x, y)
            block = {scaled.pixel(x * ratio + dx, y * ratio + dy)
                     for dy in range(ratio) for dx in range(ratio)}
            if block != {want}:
                wrong.append((x, y))
    return wrong


def colour_bounds(shot, colour):
    """The rectangle (layout pixels) holding every pixel of `colour`, or None."""
    wanted = bytes.fromhex(colour.lstrip("#"))
    points = [(x, y) for y in range(shot.height) for x in range(shot.width)
              if shot.pixel(x, y) == wanted]
    if not points:
        return None
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    s = shot.scale
    return Rect(min(xs) // s, min(ys) // s, (max(xs) - min(xs) + 1) // s,
                (max(ys) - min(ys) + 1) // s)


class Twin:
    """One copy of the program on one X server, driven in layout pixels."""

    def __init__(self, case, x, scale, name):
        self.case, self.x, self.scale, self.name = case, x, scale, name
        self.env = throwaway_env(case.artifacts / f"home-{name}", x.display)
        self.program = None

    def start(self):
        binary = os.environ.get("JESTRO")
        if not binary:
            raise RuntimeError("JESTRO must name the program to test (ctest sets it)")
        self.program = Program([binary], self.env, self.case.artifacts, f"jestro-{self.name}")
        self.program.start()
        self.case.addCleanup(self.program.stop)

    def window(self, title, timeout_s=10):
        def only():
            found = self.x.visible_windows(title)
            return found[0] if len(found) == 1 else None
        return self.case.wait_until(only, timeout_s, f'{self.name}: one window "{title}"')

    def shown(self, title):
        return bool(self.x.visible_windows(title))

    def client(self, title):
        return self.x.client_rect(self.window(title))

    def click(self, title, x, y, times=1):
        client = self.client(title)
        self.x.click(client.x + x * self.scale, client.y + y * self.scale, times=times,
                     delay_s=0.12)
        return time.monotonic()

    def shot(self, title, label):
        """The window's client area, kept as <label>-<twin>.png among the artifacts."""
        c = self.client(title)
        path = self.case.artifacts / f"{label}-{self.name}.png"
        image = self.x.grab(c)
        image.save(path)
        rgb = image.tobytes()
        self.case.assertEqual(len(rgb), c.width * c.height * 3, path)
        return Shot(path, self.scale, c.width, c.height, rgb)

    def close_when_accepted(self, title, point, timeout_s):
        """Clicks `point` once a second until the window is gone; returns that click's time."""
        return close_once_accepted(lambda: self.click(title, *point),
                                   lambda: not self.shown(title), timeout_s,
                                   f'{self.name}: "{title}"')


class XftDpi(JestroCase):
    screen_size = SCALED_SCREEN

    def scale_the_server(self):
        self.x.set_text_property(self.x.root.id, "RESOURCE_MANAGER", f"Xft.dpi:\t{96 * SCALE}\n")

    def assert_doubled(self, plain, scaled, regions):
        for what, rect in regions.items():
            wrong = mismatches(plain, scaled, rect)
            self.assertEqual(len(wrong), 0, f"{what}: layout pixels not enlarged as blocks of "
                                            f"their colour, first {wrong[:8]}; see {scaled.path}")

    def assert_same_rows(self, plain, scaled, regions):
        for what, rect in regions.items():
            rows, scaled_rows = text_rows(plain, rect), text_rows(scaled, rect)
            message = f"{what}: rows {rows} at 96 dpi, {scaled_rows} scaled; see {scaled.path}"
            self.assertTrue(rows, message)
            self.assertEqual(len(scaled_rows), len(rows), message)
            for row, scaled_row in zip(rows, scaled_rows):
                for edge, scaled_edge in zip(row, scaled_row):
                    self.assertAlmostEqual(scaled_edge, edge, delta=TEXT_SLACK, msg=message)
                right, bottom = row[2:]
                self.assertGreaterEqual(scaled_row[2], right - CUT_SLACK, f"cut off: {message}")
                self.assertGreaterEqual(scaled_row[3], bottom - CUT_SLACK, f"cut off: {message}")

    def assert_window(self, plain, scaled, title, label, place=None):
        """The window in both twins: its client size, its place doubled; returns both shots."""
        plain_client, scaled_client = plain.client(title), scaled.client(title)
        self.assertEqual((scaled_client.width, scaled_client.height), CLIENT_SIZES[title])
        self.assertEqual((scaled_client.x, scaled_client.y),
                         (plain_client.x * SCALE, plain_client.y * SCALE))
        if place:
            self.assertEqual((scaled_client.x, scaled_client.y),
                             (place[0] * SCALE, place[1] * SCALE))
        return plain.shot(title, label), scaled.shot(title, label)

    def test_every_window_doubles_with_crisp_pictures_and_the_same_text_rows(self):
        (self.artifacts / "plain").mkdir()
        plain_x = XServer(self.artifacts / "plain").start()
        self.addCleanup(plain_x.stop)
        plain = Twin(self, plain_x, 1, "96dpi")
        self.scale_the_server()
        scaled = Twin(self, self.x, SCALE, "192dpi")
        twins = (plain, scaled)

        with self.step("offer: the setup window doubled, bevels enlarged, texts in the same rows"):
            for twin in twins:
                twin.start()
            shots = self.assert_window(plain, scaled, SETUP, "1-offer")
            self.assert_doubled(*shots, SETUP_BEVELS)
            self.assert_same_rows(*shots, {"offer": SETUP_TEXTS})

        with self.step("countdown: the red warning in the same two rows"):
            pressed = [twin.click(SETUP, *SETUP_BUTTON1) for twin in twins]
            for twin in twins:
                self.wait_until(lambda: colour_bounds(twin.shot(SETUP, "2-countdown"), RED),
                                2, f"{twin.name}: the red warning")
            shots = self.assert_window(plain, scaled, SETUP, "2-countdown")
            self.assertEqual(len(text_rows(shots[0], SETUP_TEXTS)), 2)
            self.assert_same_rows(*shots, {"warning": SETUP_TEXTS})

        with self.step(f"the format dialog after {COUNTDOWN_S[0]}-{COUNTDOWN_S[1]} s"):
            shown = []
            for twin in twins:
                self.wait_until(lambda: not twin.shown(SETUP) and twin.shown(FORMAT),
                                COUNTDOWN_S[1] + 2, f"{twin.name}: the format dialog")
                shown.append(time.monotonic())
            countdown = shown[1] - pressed[1]
            self.log(f"scaled countdown {countdown:.2f} s")
            self.assertGreaterEqual(countdown, COUNTDOWN_S[0])
            self.assertLessEqual(countdown, COUNTDOWN_S[1])

        with self.step("the run: the dialog doubled at its place, bevels and bar enlarged"):
            # Between the second and third tick in both twins: the same bar and status.
            time.sleep(max(0.0, max(shown) + 5 - time.monotonic()))
            shots = self.assert_window(plain, scaled, FORMAT, "3-format-running", FORMAT_PLACE)
            self.assertIsNotNone(colour_bounds(shots[0], "#000080"), "no progress blocks")
            self.assert_doubled(*shots, FORMAT_BEVELS)
            self.assert_same_rows(*shots, FORMAT_TEXTS)

        with self.step("the format dialog refuses to close for its run, then closes"):
            accepted = scaled.close_when_accepted(FORMAT, FORMAT_BUTTON2, FORMAT_REFUSES_S[1])
            refused_for = accepted - shown[1]
            self.log(f"the scaled format dialog refused to close for {refused_for:.1f} s")
            self.assertGreaterEqual(refused_for, FORMAT_REFUSES_S[0])
            plain.close_when_accepted(FORMAT, FORMAT_BUTTON2, AT_ONCE_S + 2)

        with self.step("closing message: the smiley and the help glyph in solid blocks"):
            # Each window is mapped again before it has painted.
            for twin in twins:
                self.wait_until(lambda: colour_bounds(twin.shot(SETUP, "4-closing-painted"),
                                                      HELP_GLYPH), AT_ONCE_S,
                                f"the help glyph in the {twin.name} closing message")
            shots = self.assert_window(plain, scaled, SETUP, "4-closing-message")
            glyph = colour_bounds(shots[0], HELP_GLYPH)
            self.assertIsNotNone(glyph, "no help glyph on About")
            self.assert_doubled(*shots, {"smiley": SETUP_IMAGE1, "help glyph": glyph,
                                         **SETUP_BEVELS})
            self.assert_same_rows(*shots, {"closing message": SETUP_CLOSING_TEXT})

        with self.step("about box: doubled, its picture in solid blocks"):
            for twin in twins:
                twin.click(SETUP, *SETUP_BUTTON1)
                twin.window(ABOUT, AT_ONCE_S)
            shots = self.assert_window(plain, scaled, ABOUT, "5-about")
            self.assert_doubled(*shots, {"program picture": ABOUT_PICTURE, **ABOUT_BEVELS})
            self.assert_same_rows(*shots, ABOUT_TEXTS)

        with self.step("the dedication's first line stops where the 96-dpi layout says"):
            for twin in twins:
                for _ in range(2):
                    twin.click(ABOUT, *ABOUT_PICTURE.centre, times=2)
                    time.sleep(0.5)
            # The name follows the first line once that has stopped.
            for twin in twins:
                self.wait_until(lambda: colour_bounds(twin.shot(ABOUT, "6-dedication"), RED),
                                DEDICATION_STOPS_S, f"{twin.name}: the name slides in")
            shots = [twin.shot(ABOUT, "6-dedication") for twin in twins]
            plain_line, scaled_line = (colour_bounds(shot, LIME) for shot in shots)
            self.assertIsNotNone(plain_line)
            message = f"{scaled_line} scaled, {plain_line} at 96 dpi"
            for edge in ("x", "y", "width", "height"):
                self.assertAlmostEqual(getattr(scaled_line, edge), getattr(plain_line, edge),
                                       delta=CUT_SLACK, msg=message)

        with self.step("OK, then Close ends both with exit code 0"):
            for twin in twins:
                twin.click(ABOUT, *ABOUT_OK)
                self.wait_until(lambda: not twin.shown(ABOUT), AT_ONCE_S,
                                f"{twin.name}: the about box closes")
                twin.click(SETUP, *SETUP_BUTTON2)
                self.assertEqual(twin.program.wait(AT_ONCE_S), 0, twin.name)
