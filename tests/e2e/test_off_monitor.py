"""The format dialog kept where a person can reach it, on a desktop of two monitors of
different heights (the primary one lower, a dead zone above it): the setup window and the
dialog open on the primary monitor, whole; while the cover is up, a move that takes the
dialog off every monitor (the window manager's keyboard move, a pager's request, another
program's) is answered within half a second by the dialog back inside the nearest monitor;
the terminal's job-control stops pass the program by. After the run, the about box
minimised comes back when the setup window beneath it is clicked or activated."""

import re
import signal
import time
import unittest

from harness.cover import CoverChecks
from harness.in_view import IN_VIEW_WITHIN_S, Pager, WindowState, cover_viewable, placed
from harness.jestro import ABOUT, FORMAT, FORMAT_BUTTON2, SETUP, SETUP_BUTTON1, JestroCase
from harness.whole_run import AT_ONCE_S, COUNTDOWN_S, FORMAT_REFUSES_S, WATCH_S
from harness.x11 import Rect

# The primary monitor first.
MONITORS = (Rect(0, 312, 1366, 768), Rect(1366, 0, 1920, 1080))


def set_monitors(case):
    """The two monitors above on the case's X server, through RandR."""
    for number, monitor in enumerate(MONITORS):
        name = f"*m{number}" if number == 0 else f"m{number}"  # "*": the primary
        size = f"{monitor.width}/{monitor.width // 4}x{monitor.height}/{monitor.height // 4}"
        case.x.run("xrandr", "--setmonitor", name, f"{size}+{monitor.x}+{monitor.y}",
                   "screen" if number == 0 else "none")
    case.assertIn("Monitors: 2", case.x.run("xrandr", "--listmonitors").stdout)


SCREEN = (3286, 1080)
# Where the moves found from outside left the dialog: its title bar and Close on no monitor.
OFF_EVERY_MONITOR = ((-399, -426), (-96, -104), (3000, 3041))
SAMPLING_S = 0.1  # the checks look through X requests
SOON_S = 10


def on_the_monitors(rect):
    """Whether every corner of the frame and its title bar's middle lie on a monitor: with
    these two monitors, whether all of it does."""
    right, bottom = rect.x + rect.width - 1, rect.y + rect.height - 1
    points = ((rect.x, rect.y), (right, rect.y), (rect.x, bottom), (right, bottom),
              (rect.x + rect.width // 2, rect.y))
    return all(any(m.contains(*point) for m in MONITORS) for point in points)


class OffMonitor(JestroCase):
    screen_size = SCREEN
    # The keys that start the window manager's keyboard move, or none; how many times
    # each arrow is pressed then.
    keyboard_move = ()
    arrow_presses = 5

    def before_window_manager(self):
        set_monitors(self)

    # The frame as drawn, without the invisible borders some managers' frame windows have.
    frame_rect = CoverChecks.drawn_frame_rect

    def check_opens_whole_on_the_primary(self, window, title):
        with self.subTest(f"{title} opens"), self.step(f'"{title}" opens on the primary '
                                                       'monitor, whole'):
            if self.window_manager:
                self.wait_until(lambda: placed(self.x, window), SOON_S, "placed")
            frame = self.frame_rect(window)
            self.log(f"{title}: frame {frame}")
            self.assertTrue(MONITORS[0].contains(frame.x, frame.y)
                            and MONITORS[0].contains(frame.x + frame.width - 1,
                                                     frame.y + frame.height - 1), frame)

    def moves(self):
        """Each way of moving the dialog off every monitor: (description, action)."""
        moves = [(f"another program moves it to {at}",
                  lambda window, at=at: self.x.run("xdotool", "windowmove", str(window),
                                                   *map(str, at)))
                 for at in OFF_EVERY_MONITOR]
        if self.window_manager:
            moves += [(f"a pager moves it to {at}",
                       lambda window, at=at: self.x.run("wmctrl", "-i", "-r", str(window), "-e",
                                                        f"0,{at[0]},{at[1]},-1,-1"))
                      for at in OFF_EVERY_MONITOR]
        if self.keyboard_move:
            moves.append((f"the keyboard move ({', '.join(self.keyboard_move)}), up and left",
                          self.move_by_keyboard))
        return moves

    def move_by_keyboard(self, window):
        """Arrows move by a few pixels at a time; the pointer moves a window being moved
        by keys too, as far as a person may push it. From where the dialog opened, whatever
        the moves before left."""
        self.x.run("xdotool", "windowmove", str(window), "73", "337")
        time.sleep(0.3)
        self.x.key(*self.keyboard_move)
        time.sleep(0.3)
        self.x.key(*["Up"] * self.arrow_presses, *["Left"] * self.arrow_presses)
        for at in ((400, 200), (100, 40), (2, 2)):
            self.x.move_pointer(*at)
            time.sleep(0.1)
        self.x.key("Up", "Left", "Return")

    def test_the_dialog_opens_on_the_primary_monitor_and_stays_on_one(self):
        with self.step("Install pressed"):
            self.jestro()
            setup = self.window(SETUP)
            self.check_opens_whole_on_the_primary(setup, SETUP)
            self.start_countdown(setup)
        dialog = self.window(FORMAT, timeout_s=COUNTDOWN_S[1] + 2)
        shown = time.monotonic()
        self.wait_until(lambda: cover_viewable(self.x), SOON_S, "the cover is up")
        self.check_opens_whole_on_the_primary(dialog, FORMAT)
        if not self.window_manager:
            self.check_job_control_stops_pass_by()
        for what, move in self.moves():
            with self.subTest(what), self.step(f"{what}: back on a monitor within "
                                               f"{IN_VIEW_WITHIN_S} s"):
                move(dialog)
                moved = time.monotonic()
                self.wait_until(lambda: on_the_monitors(self.frame_rect(dialog)),
                                IN_VIEW_WITHIN_S + SAMPLING_S,
                                f"the dialog on a monitor: at {self.frame_rect(dialog)}")
                self.log(f"back at {self.frame_rect(dialog)} after "
                         f"{time.monotonic() - moved:.2f} s")
                # It may have stepped down while the dialog was out of reach (a window
                # manager's own keyboard move refuses every move back): up again now.
                self.wait_until(lambda: cover_viewable(self.x), AT_ONCE_S,
                                "the cover up again over the dialog")
                self.wait_until(lambda: WindowState(self.x, dialog).focused, AT_ONCE_S,
                                "the dialog keeps the focus")
        self.assertLess(time.monotonic() - shown, FORMAT_REFUSES_S[0], "the moves took too long")
        with self.step("the dialog is closed once it accepts"):
            self.close_when_accepted(FORMAT, FORMAT_BUTTON2, FORMAT_REFUSES_S[1])
        if self.window_manager:  # only a window manager minimises
            self.check_the_about_box_comes_back(self.window(SETUP, timeout_s=SOON_S))

    def check_job_control_stops_pass_by(self):
        """Started from a terminal, the program meets Ctrl+Z and background reads and
        writes as these signals. Here it runs in a session of its own, where the kernel
        drops them anyway: what counts is that the program ignores them."""
        with self.step("SIGTSTP, SIGTTIN and SIGTTOU are ignored"):
            with open(f"/proc/{self.program.pid}/status") as status:
                ignored = int(re.search(r"^SigIgn:\s*([0-9a-f]+)", status.read(), re.M).group(1),
                              16)
            for stop in (signal.SIGTSTP, signal.SIGTTIN, signal.SIGTTOU):
                self.assertTrue(ignored >> (stop - 1) & 1, f"{stop.name} is not ignored")

    def check_the_about_box_comes_back(self, setup):
        """Some managers give the setup window the focus as the about box goes, and that
        alone brings it back; others leave it for the click or the taskbar."""
        with self.step("About opens the about box"):
            self.wait_until(lambda: placed(self.x, setup), SOON_S, "placed")
            # A manager still activating the window may let a first click go by.
            about = self.wait_until(lambda: self._only(ABOUT) or self.x.click_client(
                setup, *SETUP_BUTTON1) or time.sleep(1), SOON_S, "the about box")
            self.wait_until(lambda: WindowState(self.x, about).in_view, SOON_S, "in view")
        # (what, the act, whether it needs the setup window on screen)
        ways = [("a click on the setup window", lambda: self.x.click_client(setup, 40, 60), True),
                ("the setup window activated by a taskbar",
                 lambda: self.x.run("xdotool", "windowactivate", str(setup)), False)]
        for what, act, needs_setup_shown in ways:
            with self.subTest(what), self.step(f"the about box minimised; {what} brings it back"):
                Pager(self.x).iconify(about)
                time.sleep(WATCH_S)
                if WindowState(self.x, about).in_view:
                    self.log("back already: the setup window got the focus")
                    continue
                if needs_setup_shown and not self.x.is_viewable(setup):
                    # kwin minimises the setup window along with its modal box.
                    self.log("the setup window went too: nothing to click")
                    continue
                act()
                self.wait_until(lambda: WindowState(self.x, about).in_view, AT_ONCE_S,
                                f"the about box back: {WindowState(self.x, about)}")


class OffMonitorBare(OffMonitor):
    """No window manager."""


class OffMonitorOpenbox(OffMonitor):
    """Its keyboard move follows the arrows only, 8 pixels a press."""

    window_manager = "openbox-debian"
    keyboard_move = ("alt+space", "m")
    arrow_presses = 60


class OffMonitorXfwm4(OffMonitor):
    window_manager = "xfwm4"
    keyboard_move = ("alt+F7",)


class OffMonitorMetacity(OffMonitor):
    window_manager = "metacity"
    keyboard_move = ("alt+F7",)


class OffMonitorKWin(OffMonitor):
    """Its keyboard move is a global shortcut, which needs a desktop session here."""

    window_manager = "kwin_x11"


class OffMonitorIceWM(OffMonitor):
    window_manager = "icewm"
    keyboard_move = ("alt+F7",)


class TooSmallScreen(JestroCase):
    """A screen smaller than both windows: each opens with its title bar and close box on
    it, the top edge at the screen's top and the right edge at its right."""

    window_manager = True
    screen_size = (320, 240)

    def check_title_bar_and_close_box_shown(self, window, title):
        with self.step(f'"{title}": its title bar and close box on the screen'):
            self.wait_until(lambda: placed(self.x, window), SOON_S, "placed")
            frame = CoverChecks.drawn_frame_rect(self, window)
            self.log(f"{title}: frame {frame}")
            width, height = self.screen_size
            self.assertEqual(frame.x + frame.width, width, frame)  # wider than the screen
            if frame.height > height:
                self.assertEqual(frame.y, 0, frame)
            else:
                self.assertTrue(0 <= frame.y <= height - frame.height, frame)
            close = self.x.title_buttons(window)[-1]
            self.assertTrue(Rect(0, 0, *self.screen_size).contains(close.x, close.y), close)

    def test_the_title_bar_and_close_box_come_first(self):
        self.jestro()
        setup = self.window(SETUP)
        self.check_title_bar_and_close_box_shown(setup, SETUP)
        with self.step("Install pressed by its key"):
            self.focus(setup)
            self.x.key("Return")
        dialog = self.window(FORMAT, timeout_s=COUNTDOWN_S[1] + 2)
        self.check_title_bar_and_close_box_shown(dialog, FORMAT)
        self.screenshot("the dialog on the small screen")


del OffMonitor  # only its settings run

if __name__ == "__main__":
    unittest.main()
