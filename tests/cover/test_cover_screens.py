"""The cover and the X screens it lies on: it follows its screen's size while the format
dialog runs (a larger monitor plugged in, then the smaller one again), windows are centred on
the whole screen when no output is active, and every screen of a display without Xinerama
gets a cover of its own."""

import time
import unittest

from covered import SETTLED_S, CoveredRun
from harness.jestro import SETUP, SETUP_CLIENT_SIZE
from harness.x11 import Rect
from harness.cover import ClickLog  # noqa: E402

SMALL = (1024, 768)
LARGE = (2560, 1024)  # Xvfb's screen can grow up to the size it started with


class ScreenGrowsAndShrinks(CoveredRun):
    screen_size = LARGE

    def resize_screen(self, output, size):
        """The monitor's mode and the screen with it, as when a larger monitor is plugged in
        (the pointer only reaches areas that a monitor shows)."""
        mode = f"{size[0]}x{size[1]}"
        self.x.run("xrandr", "--output", output, "--mode", mode, "--fb", mode)
        self.assertEqual(self.size_of(self.x.root.id), size)

    def test_the_cover_follows_the_screen_size_both_ways(self):
        width, height = SMALL
        with self.step("a 1024x768 monitor on a screen of the same size"):
            (output,) = self.x.outputs()
            mode = f"{width}x{height}"
            self.x.run("xrandr", "--newmode", mode, "0", str(width), "0", "0", "0", str(height),
                       "0", "0", "0")
            self.x.run("xrandr", "--addmode", output, mode)
            self.resize_screen(output, SMALL)
            # Partly on the screen, so it is shown; the rest is where the screen will grow.
            beyond = ClickLog(self, "Beyond", Rect(900, 200, 800, 400), "3a8fd0")

        with self.step("Install pressed; the cover spans the screen"):
            self.jestro()
            _, shown = self.reach_format_dialog()
            cover = self.cover()
            self.assertEqual(self.size_of(cover), SMALL)

        with self.step("the screen grows: the cover grows with it and the new area takes no "
                       "clicks"):
            self.resize_screen(output, LARGE)
            self.wait_until(lambda: self.size_of(cover) == LARGE, 2, "the cover grows")
            beyond.mark()
            self.x.click(1500, 400)
            self.x.click(2400, 900, button=3)
            time.sleep(SETTLED_S)
            self.assertEqual(beyond.input_since_mark(), [])

        with self.step("the screen shrinks back: so does the cover"):
            self.resize_screen(output, SMALL)
            self.wait_until(lambda: self.size_of(cover) == SMALL, 2, "the cover shrinks")

        with self.step("the run ends; clicks reach the window again"):
            setup = self.finish(shown)
            beyond.mark()
            self.x.click(950, 300)
            self.wait_until(beyond.input_since_mark, 2, "Beyond logs the click")
            self.close(setup)


class NoActiveOutput(CoveredRun):
    def test_windows_are_centred_on_the_whole_screen(self):
        width, height = self.screen_size
        with self.step("every output off: the X screen has no monitor"):
            (output,) = self.x.outputs()
            self.x.run("xrandr", "--output", output, "--off", check=False)
            self.assertEqual(self.x.monitors(), [])

        with self.step("the setup window is centred on the screen"):
            self.jestro()
            client_width, client_height = SETUP_CLIENT_SIZE
            self.assertEqual(self.x.client_rect(self.window(SETUP)),
                             Rect((width - client_width) // 2, (height - client_height) // 2,
                                  client_width, client_height))

        with self.step("Install works; the cover spans the screen"):
            _, shown = self.reach_format_dialog()
            self.assertEqual(self.size_of(self.cover()), (width, height))

        with self.step("the run ends as always"):
            self.close(self.finish(shown))


class SeparateScreens(CoveredRun):
    """Two X screens and no Xinerama (":N.0" and ":N.1"); the program runs on screen 0."""

    more_screens = ((800, 600),)
    POINT = (400, 300)

    def test_every_screen_gets_a_cover(self):
        with self.step("a click-logging window on screen 1 takes clicks"):
            other = ClickLog(self, "OnScreen1", Rect(100, 100, 600, 400), "d08f3a",
                             "--display", self.on_screen(1))
            other.mark()
            self.click_on_screen(1, *self.POINT)
            self.wait_until(other.input_since_mark, 2, "the window on screen 1 logs a click")

        with self.step("Install pressed; each screen has a cover as big as itself"):
            self.jestro()
            _, shown = self.reach_format_dialog(screens=(0, 1))
            self.assertEqual(self.size_of(self.cover(1), screen=1), self.more_screens[0])
            self.assertEqual(self.size_of(self.cover(0)), self.screen_size)

        with self.step("clicks on screen 1 reach nothing"):
            other.mark()
            self.click_on_screen(1, *self.POINT)
            self.click_on_screen(1, *self.POINT, button=3)
            time.sleep(SETTLED_S)
            self.assertEqual(other.input_since_mark(), [])

        with self.step("the run ends; every cover is gone and screen 1 takes clicks again"):
            setup = self.finish(shown, screens=(0, 1))
            other.mark()
            self.click_on_screen(1, *self.POINT)
            self.wait_until(other.input_since_mark, 2, "the window on screen 1 logs the click")
            self.close(setup)


if __name__ == "__main__":
    unittest.main()
