"""Two RandR monitors side by side under each window manager people run, and under none:
the cover covers both (clicks on either, and on the manager's panel, reach nothing; outside
the dialog the screen stays as it was), and the format dialog opens in view on the first.
icewm keeps its taskbar above the cover, and it stays usable. Under a window manager the
keyboard stays free: Alt+Tab gives the focus to a window beneath while the cover is up, keys
reach that window, clicks on it still reach nothing and the dialog stays above the cover."""

import time
import unittest
from dataclasses import astuple

from harness.cover import CoverChecks
from harness.in_view import WindowState
from harness.jestro import AT_ONCE_S, SETUP
from harness.pixels import differing_box
from harness.whole_run import WATCH_S
from harness.x11 import Rect

SOON_S = 10  # a busy machine's "at once"
SWITCHER_S = 0.5  # Alt+Tab held as a hand does, for the window switcher to take the keyboard


class TwoMonitors(CoverChecks):
    monitors = 2
    screen_size = (2048, 768)

    def test_the_cover_covers_both_monitors_and_the_keyboard_stays_free(self):
        self.cover_desktop()
        with self.step("Install pressed; the format dialog replaces the setup window"):
            self.jestro()
            dialog = self.install_to_the_format_dialog()
        self.check_the_cover(dialog)
        with self.step("the dialog is in view on the first monitor"):
            state = WindowState(self.x, dialog)
            self.assertTrue(state.in_view, state)
            frame = self.outer_rect(dialog)
            first = Rect(0, 0, self.screen_size[0] // 2, self.screen_size[1])
            self.assertTrue(first.contains(frame.x, frame.y) and
                            first.contains(frame.x + frame.width - 1, frame.y + frame.height - 1),
                            f"the dialog {frame} is not inside the monitor {first}")
        if not self.panel_covered:
            self.check_the_panel_stays_usable(dialog)
        if self.window_manager:  # without one, nothing moves the focus on a key
            self.check_the_keyboard_stays_free(dialog)
        with self.step("the dialog's own button closes it once it accepts"):
            self.close_format_dialog_once_it_accepts()
        setup = self.window(SETUP, timeout_s=SOON_S)
        self.check_the_cover_gone()
        with self.step("Close ends the program with exit code 0"):
            self.close_ends_it(setup, SOON_S)

    def check_the_panel_stays_usable(self, dialog):
        with self.step("the panel stays above the cover: a click on its menu button opens "
                       "the menu, Escape closes it"):
            (panel,) = self.panels()
            masks = [astuple(panel), astuple(self.outer_rect(dialog))]  # its bar moves on
            before = self.shot("panel")
            self.x.click(*self.panel_end(panel))
            self.wait_until(lambda: differing_box(before, self.shot("menu"), masks), AT_ONCE_S,
                            "the menu opens")
            self.x.key("Escape")
            self.wait_until(lambda: not differing_box(before, self.shot("menu closed"), masks),
                            AT_ONCE_S, "the menu closes")

    def check_the_keyboard_stays_free(self, dialog):
        windows = {log.window: log for log in self.beneath}
        with self.step("Alt+Tab gives the focus to a window beneath"):
            self.x.key("alt+Tab", hold_s=SWITCHER_S)
            focused = self.wait_until(lambda: windows.get(self.x.focused_client()), SOON_S,
                                      "a window beneath has the keyboard focus")
        with self.step(f"a key reaches {focused.title}; clicks on it reach nothing"):
            focused.mark()
            self.x.key("a")
            self.wait_until(lambda: any(line.startswith("key")
                                        for line in focused.input_since_mark()), AT_ONCE_S,
                            f"{focused.title} logs the key")
            focused.mark()
            self.x.click(*self.x.client_rect(focused.window).centre)
            self.x.click(*self.x.client_rect(focused.window).centre, button=3)
            time.sleep(WATCH_S)
            self.assertEqual(focused.input_since_mark(), [], f"input reached {focused.title}")
        with self.step("the dialog is still above the cover and in view"):
            order = self.x.children()
            self.assertGreater(order.index(self.x.frame(dialog)), order.index(self.cover()))
            self.assertTrue(WindowState(self.x, dialog).in_view)


class MonitorsNone(TwoMonitors):
    """No window manager."""


class MonitorsOpenbox(TwoMonitors):
    window_manager = "openbox-debian"


class MonitorsXfwm4(TwoMonitors):
    window_manager = "xfwm4"


class MonitorsKWin(TwoMonitors):
    window_manager = "kwin_x11"
    dialog_shadow = 64  # it composites, and its frames cast shadows


class MonitorsMetacity(TwoMonitors):
    window_manager = "metacity"


class MonitorsIceWM(TwoMonitors):
    window_manager = "icewm"
    panel_covered = False  # it keeps its taskbar above every other window


del TwoMonitors  # only its settings run

if __name__ == "__main__":
    unittest.main()
