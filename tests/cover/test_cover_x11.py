"""The screen cover of the real program in a private X server, as a person meets it: a
click-logging window lies beneath, Install is pressed, and while the format dialog runs the
screen looks as it did before the program started, clicks on the cover reach nothing, and
the dialog lies above the cover and is used to close the imitation. Then the window beneath
takes clicks again. One class per setting (window manager, compositor, monitors)."""

import os
import re
import sys
import time
import unittest
from dataclasses import astuple
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from harness.jestro import (FORMAT, FORMAT_BUTTON2, SETUP, SETUP_BUTTON1,  # noqa: E402
                            SETUP_BUTTON2, JestroCase)
from harness.whole_run import AT_ONCE_S, COUNTDOWN_S, FORMAT_REFUSES_S  # noqa: E402
from harness.x11 import Rect  # noqa: E402

from harness.pixels import differing_pixels  # noqa: E402

DESKTOP = "#2f6f6f"
BENEATH = Rect(60, 60, 600, 240)  # clear of the setup window, which a click would hide
# Outside the format dialog (designed at 73,25, 334x327) and the setup window (centred).
BENEATH_POINT = (560, 200)
DESKTOP_POINT = (900, 650)
SECOND_MONITOR_BENEATH = Rect(1300, 200, 500, 350)
COVER_TITLE = "FrmTrans"


class ClickLog:
    """A plain X window that logs the clicks and keys it receives (tests/cover/clicklog.cpp)."""

    def __init__(self, case, title, rect, colour):
        self.title = title
        geometry = f"{rect.width}x{rect.height}+{rect.x}+{rect.y}"
        case.x.spawn(f"clicklog-{title}", [os.environ["CLICKLOG"], "--title", title,
                                           "--geometry", geometry, "--color", colour])
        self.path = case.artifacts / f"clicklog-{title}.log"
        ready = case.wait_until(lambda: re.search(r"ready (0x[0-9a-f]+)", self.text()), 10,
                                f"the window {title} is shown")
        self.window = int(ready.group(1), 16)
        self.seen = 0

    def text(self):
        return self.path.read_text() if self.path.exists() else ""

    def mark(self):
        self.seen = len(self.text())

    def input_since_mark(self):
        return [line for line in self.text()[self.seen:].splitlines()
                if line.startswith(("press", "release", "key"))]


class CoverCase(JestroCase):
    monitors = 1

    # -- the X server's view --------------------------------------------------------------

    def root_children(self):
        """Direct children of the root, bottom to top, as (id, name)."""
        return [(window, self.x.title(window)) for window in self.x.children()]

    def cover(self):
        return next((window for window, name in self.root_children() if name == COVER_TITLE), None)

    def outer_rect(self, window):
        """The client area with the window manager's frame around it."""
        client = self.x.client_rect(window)
        extents = list(self.x.property(window, "_NET_FRAME_EXTENTS") or ())
        left, right, top, bottom = extents if len(extents) == 4 else (0, 0, 0, 0)
        return Rect(client.x - left, client.y - top, client.width + left + right,
                    client.height + top + bottom)

    def decoration(self, window):
        """The window manager's frame around the window's client area, as strips."""
        client, outer = self.x.client_rect(window), self.outer_rect(window)
        strips = [(outer.x, outer.y, outer.width, client.y - outer.y),
                  (outer.x, client.y + client.height, outer.width,
                   outer.y + outer.height - client.y - client.height),
                  (outer.x, client.y, client.x - outer.x, client.height),
                  (client.x + client.width, client.y,
                   outer.x + outer.width - client.x - client.width, client.height)]
        return [strip for strip in strips if strip[2] > 0 and strip[3] > 0]

    def shot(self, label):
        return Path(self.settled_screenshot(label))

    def setup_monitors(self):
        width, height = self.screen_size
        self.x.run("xrandr", "--setmonitor", "left", f"{width // 2}/270x{height}/200+0+0",
                   "screen")
        self.x.run("xrandr", "--setmonitor", "right",
                   f"{width // 2}/270x{height}/200+{width // 2}+0", "none")
        self.assertTrue(self.x.run("xrandr", "--listmonitors").stdout.startswith("Monitors: 2"))

    # -- the test -------------------------------------------------------------------------

    def test_the_cover_hides_nothing_and_takes_every_click_beneath_the_dialog(self):
        width, height = self.screen_size
        with self.step("the desktop: a coloured root and a click-logging window beneath"):
            if self.monitors == 2:
                self.setup_monitors()
            self.x.run("xsetroot", "-solid", DESKTOP)
            beneath = [ClickLog(self, "Beneath", BENEATH, "3a8fd0")]
            points = [BENEATH_POINT]  # one on each window beneath
            if self.monitors == 2:
                beneath.append(ClickLog(self, "Beneath2", SECOND_MONITOR_BENEATH, "d08f3a"))
                points.append(SECOND_MONITOR_BENEATH.centre)
            for log in beneath:
                log.mark()
                self.x.click(*self.x.client_rect(log.window).centre)
                self.wait_until(log.input_since_mark, 2, f"{log.title} logs a click")
            before = self.shot("before")

        with self.step("Install pressed; the format dialog replaces the setup window"):
            self.jestro()
            self.x.click_client(self.window(SETUP), *SETUP_BUTTON1)
            dialog = self.window(FORMAT, timeout_s=COUNTDOWN_S[1] + 2)
            format_shown = time.monotonic()
            cover = self.wait_until(self.cover, AT_ONCE_S, "the cover is shown")
            self.wait_until(lambda: not self.shown(SETUP), AT_ONCE_S, "the setup window is hidden")

        with self.step("the cover: one InputOnly override-redirect window over the whole root, "
                       "unknown to the window manager"):
            attributes = self.x.attributes(cover)
            self.assertTrue(attributes["input_only"], attributes)
            self.assertTrue(attributes["override_redirect"], attributes)
            self.assertEqual(self.x.client_rect(cover), Rect(0, 0, width, height))
            self.assertEqual([w for w, name in self.root_children() if name == COVER_TITLE],
                             [cover])
            if self.window_manager:
                self.assertNotIn(cover, self.x.property(self.x.root.id, "_NET_CLIENT_LIST") or ())

        with self.step("the dialog lies above the cover and has the keyboard focus"):
            order = [window for window, _ in self.root_children()]
            self.assertGreater(order.index(self.x.frame(dialog)), order.index(cover))
            self.assertEqual(self.x.focused(), dialog)

        # The dialog is active now: a window manager draws the frames beneath as inactive.
        masks = [astuple(self.outer_rect(dialog))]
        for log in beneath:
            masks += self.decoration(log.window)
        with self.step("outside the dialog the screen is exactly as before the program"):
            self.assertEqual(differing_pixels(before, self.shot("dialog"), masks), 0)

        with self.step("left and right clicks on the cover reach nothing and change nothing"):
            for log in beneath:
                log.mark()
            for point in points + [DESKTOP_POINT]:
                self.x.click(*point, button=1)
                self.x.click(*point, button=3)  # the window manager's menu on the desktop
            self.assertEqual(differing_pixels(before, self.shot("clicked"), masks), 0)
            for log in beneath:
                self.assertEqual(log.input_since_mark(), [], f"input reached {log.title}")

        with self.step("the dialog's own button closes it once it accepts"):
            accepted = self.close_when_accepted(FORMAT, FORMAT_BUTTON2, FORMAT_REFUSES_S[1])
            self.log(f"the format dialog refused to close for {accepted - format_shown:.1f} s")
            self.assertGreaterEqual(accepted - format_shown, FORMAT_REFUSES_S[0])

        with self.step("the cover is gone and clicks reach the windows beneath again"):
            setup = self.window(SETUP, timeout_s=AT_ONCE_S)
            self.wait_until(lambda: self.cover() is None, AT_ONCE_S, "the cover is hidden")
            for log, point in zip(beneath, points):
                log.mark()
                self.x.click(*point)
                self.wait_until(log.input_since_mark, 2, f"{log.title} logs the click")

        with self.step("Close ends the program with exit code 0"):
            self.x.click_client(setup, *SETUP_BUTTON2)
            self.assertEqual(self.exit_code(AT_ONCE_S), 0)


class Bare(CoverCase):
    """No window manager, no compositor."""


class Xcompmgr(CoverCase):
    compositor = "xcompmgr"


class Picom(CoverCase):
    compositor = "picom"


class Openbox(CoverCase):
    window_manager = True


class OpenboxPicomTwoMonitors(CoverCase):
    """A wide screen split into two monitors: the cover spans both."""

    window_manager = True
    compositor = "picom"
    monitors = 2
    screen_size = (2048, 768)


del CoverCase  # only its settings run

if __name__ == "__main__":
    unittest.main()
