"""Without a window manager every window another program maps lands on top of all others.
While the format dialog runs, such a window goes beneath the cover, which lies directly
beneath the dialog, so it takes no clicks and the dialog stays usable. Override-redirect
windows of other programs (menus, tooltips, a screen locker) are left on top, and a window
that puts itself back on top every time is left there after a few rounds, not fought
forever."""

import time
import unittest

from covered import SETTLED_S, CoveredRun
from harness.x11 import Rect
from harness.cover import ClickLog  # noqa: E402

# Clear of the format dialog (73,25, 334x327) and of the setup window that returns (centred).
FREE_POINT = (560, 200)
MENU = Rect(600, 450, 200, 120)
KEEPS_ABOVE = Rect(650, 60, 200, 120)
FIGHT_WATCH_S = 1.5


class NoWindowManager(CoveredRun):
    def stacked(self, later, cover, dialog):
        order = self.stacking()
        return (order.index(later) < order.index(cover) == order.index(dialog) - 1
                and order[-1] == dialog)

    def raises(self, log):
        return log.text().count("raise")

    def test_windows_mapped_later_lie_beneath_the_cover_and_the_dialog(self):
        width, height = self.screen_size
        with self.step("Install pressed; the format dialog runs over the cover"):
            self.jestro()
            dialog, shown = self.reach_format_dialog()
            cover = self.cover()

        with self.step("a full-screen window mapped now goes beneath the cover, which lies "
                       "directly beneath the dialog"):
            later = ClickLog(self, "Later", Rect(0, 0, width, height), "d03a3a")
            self.wait_until(lambda: self.stacked(later.window, cover, dialog), 2,
                            "Later beneath the cover, the cover directly beneath the dialog, "
                            "the dialog on top")

        with self.step("clicks on it reach nothing"):
            later.mark()
            self.x.click(*FREE_POINT, button=1)
            self.x.click(*FREE_POINT, button=3)
            time.sleep(SETTLED_S)
            self.assertEqual(later.input_since_mark(), [])

        with self.step("another program's override-redirect window (a menu) stays on top"):
            menu = ClickLog(self, "Menu", MENU, "3ad08f", "--override-redirect")
            time.sleep(SETTLED_S)
            self.assertEqual(self.stacking()[-1], menu.window)

        with self.step("a window that keeps itself on top is left there after a few rounds"):
            keeper = ClickLog(self, "KeepsAbove", KEEPS_ABOVE, "d0d03a", "--keep-above")
            time.sleep(FIGHT_WATCH_S)
            rounds = self.raises(keeper)
            time.sleep(FIGHT_WATCH_S)
            self.log(f"the window put itself back on top {rounds} times")
            self.assertEqual(self.raises(keeper), rounds, "the restacking goes on")
            self.assertEqual(self.stacking()[-1], keeper.window)
            self.assertLess(self.stacking().index(cover), self.stacking().index(dialog))

        with self.step("the dialog above the full-screen window still takes its clicks; "
                       "then clicks reach that window again"):
            setup = self.finish(shown)
            later.mark()
            self.x.click(*FREE_POINT)
            self.wait_until(later.input_since_mark, 2, "Later logs the click")

        with self.step("Close ends the program with exit code 0"):
            self.close(setup)


if __name__ == "__main__":
    unittest.main()
