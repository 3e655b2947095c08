"""Seeded random storms on the real program under window managers: from Install on, clicks
and keys anywhere (the window manager's menus too) and everything a taskbar or pager can do
to the program's windows (iconify, roll up, other desktops, close), while a watch holds the
promise that the cover is never up without the format dialog in view for more than half a
second. Then a user who only wants out gets out, and the program ends with exit code 0.
JESTRO_STORM_SEED replays one seed under every window manager."""

import os
import random
import time
import unittest

from harness.in_view import IN_VIEW_WITHIN_S, InViewWatch, Pager, cover_viewable, desktops, placed
from harness.jestro import (ABOUT, ABOUT_FORM, FORMAT, FORMAT_BUTTON2, SETUP, SETUP_BUTTON2,
                            JestroCase)

STORM_S = 55  # from Install to past the end of the 42 s run
WAY_OUT_S = 90
EXIT_S = 10
SAMPLING_S = 0.25  # how far what the watch sees may lag the screen
ABOUT_OK = ABOUT_FORM["OKButton"].centre
KEYS = ["Return", "space", "Tab", "Escape", "alt+F4", "alt+space", "Down", "Up", "Right",
        "i", "r", "s", "c", "alt+Tab", "alt+c", "alt+a", "alt+s"]


class StormCase(JestroCase):
    seed = 0

    def test_a_storm_never_leaves_the_cover_up_alone(self):
        seed = int(os.environ.get("JESTRO_STORM_SEED", self.seed))
        self.log(f"seed {seed} (JESTRO_STORM_SEED={seed} replays it)")
        self.random = random.Random(seed)
        self.pager = Pager(self.x)
        if desktops(self.x) < 2:
            self.x.run("wmctrl", "-n", "2")
        watch = self.watch = InViewWatch(self.x).start()
        self.addCleanup(watch.stop)
        self.hits = 0
        with self.step("Install pressed"):
            self.jestro()
            setup = self.window(SETUP)
            self.wait_until(lambda: placed(self.x, setup), 10, "the window manager placed it")
            # The storm starts from the countdown: before it, a key could end the program.
            self.start_countdown(setup)
        with self.step(f"a storm of {STORM_S} s"):
            events = self.storm(time.monotonic() + STORM_S)
            self.log(f"{events} events; {self.hits} pager requests on the dialog over the cover")
        with self.step("the cover was never up without the dialog in view for long"):
            self.log(f"{watch.samples} samples; longest stretch without the dialog in view: "
                     f"{watch.longest_s:.2f} s")
            self.assertTrue(watch.cover_seen, "the storm never reached the format dialog")
            self.assertLessEqual(watch.longest_s, IN_VIEW_WITHIN_S + SAMPLING_S)
        with self.step("a user who wants out gets out; exit code 0"):
            self.way_out(time.monotonic() + WAY_OUT_S)
            self.assertEqual(self.exit_code(EXIT_S), 0)
        watch.stop()
        self.assertLessEqual(watch.longest_s, IN_VIEW_WITHIN_S + SAMPLING_S)

    def own_windows(self):
        return self.x.visible_windows_of(self.program.pid) if self.program.running() else []

    def storm(self, until):
        events = 0
        while time.monotonic() < until and self.program.running():
            self.one_event()
            events += 1
            time.sleep(self.random.uniform(0, 0.3))
        return events

    def one_event(self):
        rnd = self.random
        kind = rnd.choices(["click", "key", "pager"], weights=[5, 3, 2])[0]
        own = self.own_windows()
        width, height = self.screen_size
        if kind == "click":
            if own and rnd.random() < 0.7:
                rect = self.x.client_rect(rnd.choice(own))
                # The title bar and the frame too.
                point = (rect.x + rnd.randrange(-4, rect.width + 4),
                         rect.y + rnd.randrange(-24, rect.height + 4))
            else:
                point = (rnd.randrange(width), rnd.randrange(height))
            point = (min(max(point[0], 0), width - 1), min(max(point[1], 0), height - 1))
            self.x.move_pointer(*point)
            button = rnd.choices(["1", "3", "2"], weights=[8, 2, 1])[0]
            repeat = rnd.choice(["1", "1", "2"])
            self.x.run("xdotool", "click", "--repeat", repeat, "--delay", "60", button,
                       check=False)
        elif kind == "key":
            self.x.run("xdotool", "key", rnd.choice(KEYS), check=False)
        elif not own:
            # Nothing of the program in view, a person still switches desktops.
            self.pager.switch_to_desktop(rnd.randrange(2))
        else:
            window = rnd.choice(own)
            other = rnd.randrange(2)
            action = rnd.choice([
                lambda: self.pager.iconify(window),
                lambda: self.pager.roll_up(window),
                lambda: self.pager.send_to_desktop(window, other),
                lambda: self.pager.switch_to_desktop(other),
                lambda: self.pager.close(window),
            ])
            if window == self.watch.dialog_window(self.x) and cover_viewable(self.x):
                self.hits += 1
            try:
                action()
            except RuntimeError:  # the window went meanwhile
                pass

    def way_out(self, until):
        """What a person does who only wants the program gone: back to the first desktop,
        every window of the program brought up, then OK, Close, or waiting for Close."""
        while self.program.running():
            self.assertLess(time.monotonic(), until, "no way out of the program")
            self.x.key("Escape")  # a window manager's menu left open
            self.pager.switch_to_desktop(0)
            for window in map(str, self.x.windows_of(self.program.pid)):
                # Never wmctrl -a: it maps the window, even one the program has hidden.
                self.x.run("wmctrl", "-i", "-r", window, "-b", "remove,shaded", check=False)
                self.x.run("xdotool", "windowactivate", window, check=False)
            time.sleep(0.5)
            # Each window in view gets its click: a stale frame a window manager left
            # may carry a title too.
            for title, point in ((ABOUT, ABOUT_OK), (FORMAT, FORMAT_BUTTON2),
                                 (SETUP, SETUP_BUTTON2)):
                for window in self.x.visible_windows(title):
                    if self.program.running():
                        self.x.click_client(window, *point)
                        time.sleep(0.5)
            time.sleep(0.5)


class StormOpenbox(StormCase):
    window_manager = "openbox-debian"
    seed = 1


class StormXfwm4(StormCase):
    window_manager = "xfwm4"
    seed = 2


class StormKWin(StormCase):
    window_manager = "kwin_x11"
    seed = 3


class StormIceWM(StormCase):
    window_manager = "icewm"
    seed = 4


class StormMetacity(StormCase):
    window_manager = "metacity"
    seed = 5


del StormCase  # only its settings run

if __name__ == "__main__":
    unittest.main()
