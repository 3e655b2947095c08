"""The about box of the real program, from outside, as the end of a whole run: opened
from the closing message by About and by the smiley, centred, its hidden dedication
sliding in after two double-clicks on its picture, the third line after a double-click on
the name, and OK putting everything back."""

import time

from .jestro import ABOUT, ABOUT_FORM, SETUP_BUTTON1, SETUP_IMAGE1
from .pixels import colour_bounds, crop
from .whole_run import AT_ONCE_S, WATCH_S, WholeRun
from .x11 import Rect

CLIENT_SIZE = ABOUT_FORM.size
PANEL = ABOUT_FORM["Panel1"].rect
PICTURE = ABOUT_FORM["ProgramIcon"].centre
OK_BUTTON = ABOUT_FORM["OKButton"].centre
# Where the four author lines stand: from "Created by :" to the panel's bevels.
_comments = ABOUT_FORM["Comments"].rect
AUTHOR_LINES = Rect(_comments.x, _comments.y, PANEL.x + PANEL.width - 9 - _comments.x,
                    PANEL.y + PANEL.height - 9 - _comments.y)
LIME, RED, BLUE, BLACK = "#00ff00", "#ff0000", "#0000ff", "#000000"
# Each dedication line in rows of its own: colour: (left edge at its stop, top, height), in
# the panel. The stops are where the slide ends them; the rows are the labels' own.
LINES = {colour: (stop, ABOUT_FORM[label].bounds.y, ABOUT_FORM[label].bounds.height)
         for colour, stop, label in ((LIME, 15, "Label4"), (RED, 65, "Label5"),
                                     (BLUE, 100, "Label6"))}
# Text starts a few pixels right of its label's edge (the glyph's bearing).
BEARING = range(0, 3)
# The second line stops on tick 480 of 100 ms, the third on tick 181.
DEDICATION_S = (44.0, 70.0)
THIRD_LINE_S = (16.0, 40.0)
MID_SLIDE_S = 12.0
POLL_SLIDE_S = 0.5


class AboutBoxRun(WholeRun):
    def about_and_the_smiley_open_it_the_dedication_slides_in_ok_resets_it(self, setup):
        """From the closing message in `setup` to the end of the program."""
        with self.step(f'About opens "{ABOUT}", client 298x213, centred on the screen'):
            self.x.click_client(setup, *SETUP_BUTTON1)
            about = self.window(ABOUT, timeout_s=AT_ONCE_S)
            self.check_centred(about)
        with self.step("at rest: the author lines, no dedication"):
            self.assertEqual(self.dedication(about, "at rest", keep=True), {})
            self.assertGreater(self.author_ink(about, "at rest"), 200)
        with self.step("one double-click on the picture changes nothing to be seen"):
            ink = self.author_ink(about, "before the first double-click")
            self.double_click_client(about, *PICTURE)
            time.sleep(WATCH_S)
            self.assertEqual(self.author_ink(about, "after the first double-click"), ink)
        with self.step("the second hides the author lines and starts the slide"):
            self.double_click_client(about, *PICTURE)
            revealed = time.monotonic()
            self.wait_until(lambda: self.author_ink(about, "revealed") == 0, AT_ONCE_S,
                            "the author lines hidden")
        with self.step("mid-slide: the first line on its way, the name not yet out"):
            time.sleep(max(0.0, revealed + MID_SLIDE_S - time.monotonic()))
            lines = self.dedication(about, "mid-slide", keep=True)
            self.assertEqual(set(lines), {LIME}, lines)
            self.assertGreater(lines[LIME], LINES[LIME][0] + 50, "the first line is not moving")
        with self.step(f"after {DEDICATION_S[0]}-{DEDICATION_S[1]} s both lines stand at their "
                       "stops"):
            took = self.until_at_stops(about, (LIME, RED), revealed + DEDICATION_S[1]) - revealed
            self.log(f"the dedication arrived after {took:.1f} s")
            self.assertGreaterEqual(took, DEDICATION_S[0])
        with self.step('a double-click on the name slides in "I love you"'):
            place = self.x.client_rect(about)
            self.double_click_client(about, PANEL.x + LINES[RED][0] + 60,
                                     PANEL.y + LINES[RED][1] + 14)
            third = time.monotonic()
            took = self.until_at_stops(about, (LIME, RED, BLUE), third + THIRD_LINE_S[1]) - third
            self.log(f"the third line arrived after {took:.1f} s")
            self.assertGreaterEqual(took, THIRD_LINE_S[0])
            self.assertEqual(self.x.client_rect(about), place, "the box moved")
            self.dedication(about, "all three lines", keep=True)
        with self.step("OK closes the box"):
            self.x.click_client(about, *OK_BUTTON)
            self.wait_until(lambda: not self.shown(ABOUT), AT_ONCE_S, "the about box closed")
        with self.step("a double-click on the smiley opens it again, reset: the author lines"):
            self.double_click_client(setup, *map(int, SETUP_IMAGE1.centre))
            about = self.window(ABOUT, timeout_s=AT_ONCE_S)
            self.assertEqual(self.dedication(about, "reopened"), {})
            self.assertGreater(self.author_ink(about, "reopened"), 200)
        with self.step("one double-click on the picture is again not enough"):
            self.double_click_client(about, *PICTURE)
            time.sleep(WATCH_S)
            self.assertGreater(self.author_ink(about, "armed again"), 200)
        with self.step("OK, then Close ends the process with exit code 0"):
            self.x.click_client(about, *OK_BUTTON)
            self.wait_until(lambda: not self.shown(ABOUT), AT_ONCE_S, "the about box closed")
            self.close_ends_it(setup)

    # -- looking at the box -------------------------------------------------------------

    def check_centred(self, about):
        client = self.x.client_rect(about)
        self.assertEqual((client.width, client.height), CLIENT_SIZE)
        outer = self.x.client_rect(self.x.frame(about))
        self.log(f"frame {outer}, client {client}")
        for axis, screen in enumerate(self.screen_size):
            self.assertAlmostEqual(outer.centre[axis], screen / 2, delta=1,
                                   msg=f"frame {outer}, client {client}")

    def author_ink(self, about, label):
        """Black pixels where the author lines stand."""
        return self.colours_shown(about, label, AUTHOR_LINES).get(BLACK, 0)

    def dedication(self, about, label, keep=False):
        """The left edge (in the panel) of each dedication line seen in its rows; with
        `keep` the box is also saved as a picture of its own."""
        client = self.x.client_rect(about)
        shot = self.screenshot(label)
        if keep:
            crop(shot, client, self.artifacts / f"about-{label.replace(' ', '-')}.png")
        found = {}
        for colour, (_, top, height) in LINES.items():
            # The panel's inside only: its bevel is one pixel on each side.
            rows = Rect(client.x + PANEL.x + 1, client.y + PANEL.y + top, PANEL.width - 2, height)
            bounds = colour_bounds(shot, rows, colour)
            if bounds:
                found[colour] = bounds.x + 1
        return found

    def until_at_stops(self, about, colours, deadline):
        """When exactly `colours` were first seen at their stops, found by two looks in a
        row that agree (a moving line would have gone on by a few pixels); fails once the
        clock passes `deadline`."""
        last, since = None, None
        while time.monotonic() < deadline:
            seen = time.monotonic()
            lines = self.dedication(about, "sliding")
            at_stops = set(lines) == set(colours) and all(
                lines[colour] - LINES[colour][0] in BEARING for colour in colours)
            if at_stops and lines == last:
                self.log(f"left edges in the panel: {lines}")
                return since
            last, since = (lines, seen) if at_stops else (None, None)
            time.sleep(POLL_SLIDE_S)
        raise AssertionError(f"not in time: {colours} at their stops; last seen "
                             f"{self.dedication(about, 'late')}")

