"""A run of the real program brought to its format dialog with the cover up, the X server's
stacking on each of its screens, and the run ended the user's way: the dialog's own button
once it accepts, then Close."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from harness.jestro import AT_ONCE_S, COVER_TITLE, SETUP, JestroCase  # noqa: E402, F401

SETTLED_S = 0.5  # enough for the program to answer a change on the screen


class CoveredRun(JestroCase):
    def on_screen(self, screen):
        return f"{self.x.display}.{screen}"

    def root_children(self, screen=0):
        """Direct children of the screen's root, bottom to top, as (id, name)."""
        return [(window, self.x.title(window))
                for window in self.x.children(self.x.root_of(screen))]

    def stacking(self, screen=0):
        return [window for window, _ in self.root_children(screen)]

    def cover(self, screen=0):
        return next((window for window, name in self.root_children(screen)
                     if name == COVER_TITLE), None)

    def size_of(self, window, screen=0):
        return self.x.size_of(window)

    def click_on_screen(self, screen, x, y, button=1):
        """A click on another X screen; the pointer then returns to screen 0, where the
        harness's own clicks expect it."""
        self.x.click_on_screen(screen, x, y, button)

    def reach_format_dialog(self, screens=(0,)):
        """Install pressed on the running program: the format dialog and a cover on each
        screen. Returns the dialog and when it was shown."""
        dialog = self.install_to_the_format_dialog()
        for screen in screens:
            self.wait_until(lambda: self.cover(screen), AT_ONCE_S, f"a cover on screen {screen}")
        return dialog, self.format_shown

    def finish(self, shown, screens=(0,)):
        """The dialog closed by its own button once it accepts, every cover gone, then Close
        ends the program with exit code 0."""
        self.format_shown = shown
        self.close_format_dialog_once_it_accepts()
        setup = self.window(SETUP, timeout_s=AT_ONCE_S)
        for screen in screens:
            self.wait_until(lambda: self.cover(screen) is None, AT_ONCE_S,
                            f"the cover on screen {screen} is hidden")
        return setup

    def close(self, setup):
        self.close_ends_it(setup)
