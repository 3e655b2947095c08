"""A run of the real program brought to its format dialog with the cover up, the X server's
stacking on each of its screens, and the run ended the user's way: the dialog's own button
once it accepts, then Close."""

import re
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from harness.jestro import (FORMAT, FORMAT_BUTTON2, SETUP, SETUP_BUTTON1,  # noqa: E402
                            SETUP_BUTTON2, JestroCase)
from harness.whole_run import AT_ONCE_S, COUNTDOWN_S, FORMAT_REFUSES_S  # noqa: E402

COVER_TITLE = "FrmTrans"
SETTLED_S = 0.5  # enough for the program to answer a change on the screen


class CoveredRun(JestroCase):
    def on_screen(self, screen):
        return f"{self.x.display}.{screen}"

    def root_children(self, screen=0):
        """Direct children of the screen's root, bottom to top, as (id, name)."""
        out = self.x.run("xwininfo", "-display", self.on_screen(screen), "-root",
                         "-children").stdout
        found = (re.match(r'\s+(0x[0-9a-f]+) (?:"(.*?)"|\(has no name\)):', line)
                 for line in out.splitlines())
        return [(int(m.group(1), 16), m.group(2)) for m in found if m][::-1]

    def stacking(self, screen=0):
        return [window for window, _ in self.root_children(screen)]

    def cover(self, screen=0):
        return next((window for window, name in self.root_children(screen)
                     if name == COVER_TITLE), None)

    def size_of(self, window, screen=0):
        out = self.x.run("xwininfo", "-display", self.on_screen(screen), "-id",
                         str(window)).stdout
        return tuple(int(re.search(rf"^\s*{field}:\s*(\d+)", out, re.M).group(1))
                     for field in ("Width", "Height"))

    def click_on_screen(self, screen, x, y, button=1):
        """A click on another X screen; the pointer then returns to screen 0, where the
        harness's own clicks expect it."""
        self.x.run("xdotool", "mousemove", "--screen", str(screen), str(x), str(y),
                   "click", str(button), "mousemove", "--screen", "0", "0", "0")

    def reach_format_dialog(self, screens=(0,)):
        """Install pressed on the running program: the format dialog and a cover on each
        screen. Returns the dialog and when it was shown."""
        self.x.click_client(self.window(SETUP), *SETUP_BUTTON1)
        dialog = self.window(FORMAT, timeout_s=COUNTDOWN_S[1] + 2)
        shown = time.monotonic()
        for screen in screens:
            self.wait_until(lambda: self.cover(screen), AT_ONCE_S, f"a cover on screen {screen}")
        return dialog, shown

    def finish(self, shown, screens=(0,)):
        """The dialog closed by its own button once it accepts, every cover gone, then Close
        ends the program with exit code 0."""
        accepted = self.close_when_accepted(FORMAT, FORMAT_BUTTON2, FORMAT_REFUSES_S[1])
        self.assertGreaterEqual(accepted - shown, FORMAT_REFUSES_S[0])
        setup = self.window(SETUP, timeout_s=AT_ONCE_S)
        for screen in screens:
            self.wait_until(lambda: self.cover(screen) is None, AT_ONCE_S,
                            f"the cover on screen {screen} is hidden")
        return setup

    def close(self, setup):
        self.x.click_client(setup, *SETUP_BUTTON2)
        self.assertEqual(self.exit_code(AT_ONCE_S), 0)
