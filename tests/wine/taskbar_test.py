"""The shipped Jestro.exe under icewm, whose taskbar lists every window that is not marked
to skip it and every window that asks for attention: as on Windows, one entry, "Format" with
the heart icon, while the setup window is up, while the format dialog runs over the cover,
and after the dialog was minimised and came back."""

import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))

from harness.in_view import IN_VIEW_WITHIN_S, Pager, WindowState, cover_viewable, placed  # noqa: E402
from harness.jestro import FORMAT, SETUP  # noqa: E402
from harness.whole_run import COUNTDOWN_S  # noqa: E402
from harness.wine import WineCase  # noqa: E402

APPLICATION_TITLE = "Format"
SOON_S = 10
SETTLE_S = 1  # for the window manager to mark what it marks after a map
HEART_RED = (255, 0, 0)
ICON_SIZE = 32


class WineTaskbarIceWM(WineCase):
    window_manager = "icewm"

    def entries(self):
        """The titles a taskbar lists: managed windows that do not skip it, or that ask for
        attention."""
        listed = []
        for window in self.x.property(self.x.root.id, "_NET_CLIENT_LIST") or ():
            states = set(self.x.net_wm_state(window))
            if ("_NET_WM_STATE_SKIP_TASKBAR" not in states
                    or "_NET_WM_STATE_DEMANDS_ATTENTION" in states):
                listed.append((window, self.x.title(window)))
        return listed

    def icon_reds(self, window):
        """How many pixels of the window's 32-pixel icon are the heart's red."""
        data = list(self.x.property(window, "_NET_WM_ICON") or ())
        while len(data) >= 2:
            width, height, pixels = data[0], data[1], data[2:2 + data[0] * data[1]]
            if (width, height) == (ICON_SIZE, ICON_SIZE):
                return sum(1 for argb in pixels
                           if ((argb >> 16) & 255, (argb >> 8) & 255, argb & 255) == HEART_RED)
            data = data[2 + width * height:]
        return 0

    def check_one_entry(self, moment):
        with self.subTest(moment), self.step(f"{moment}: one taskbar entry, "
                                             f'"{APPLICATION_TITLE}" with the heart'):
            time.sleep(SETTLE_S)
            entries = self.entries()
            self.assertEqual([title for _, title in entries], [APPLICATION_TITLE], entries)
            self.assertGreater(self.icon_reds(entries[0][0]), ICON_SIZE * ICON_SIZE // 4,
                               "the entry's icon is not the heart")

    def test_the_taskbar_lists_only_the_application(self):
        self.jestro()
        setup = self.window(SETUP)
        self.wait_until(lambda: placed(self.x, setup), SOON_S, "placed")
        self.check_one_entry("the setup window")
        self.start_countdown(setup)
        dialog = self.window(FORMAT, timeout_s=COUNTDOWN_S[1] + 2)
        self.wait_until(lambda: cover_viewable(self.x), SOON_S, "the cover is up")
        self.wait_until(lambda: placed(self.x, dialog), SOON_S, "placed")
        self.check_one_entry("the format dialog over the cover")
        with self.step("the dialog minimised by a pager comes back"):
            Pager(self.x).iconify(dialog)
            time.sleep(0.3)
            self.wait_until(lambda: WindowState(self.x, dialog).in_view, IN_VIEW_WITHIN_S * 4,
                            "the dialog in view")
        self.check_one_entry("the dialog back")


if __name__ == "__main__":
    unittest.main()
