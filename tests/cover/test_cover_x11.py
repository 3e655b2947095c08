"""The screen cover of the real program in a private X server under the compositors
alone: a click-logging window lies beneath, Install is pressed, and while the format
dialog runs the screen looks as it did before the program started, clicks on the cover
reach nothing, and the dialog lies above the cover and is used to close the imitation.
Then the window beneath takes clicks again. The settings with a window manager, and the
bare server, check the same inside the format dialog's whole run (tests/e2e)."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from harness.cover import CoverChecks  # noqa: E402
from harness.jestro import AT_ONCE_S, SETUP  # noqa: E402


# What the program finds when started from a terminal of a Wayland session.
WAYLAND_SESSION = {"WAYLAND_DISPLAY": "wayland-0", "XDG_SESSION_TYPE": "wayland"}


class CoverCase(CoverChecks):
    session_env = {}

    def test_the_cover_hides_nothing_and_takes_every_click_beneath_the_dialog(self):
        self.cover_desktop()
        with self.step("Install pressed; the format dialog replaces the setup window"):
            self.jestro(extra_env=self.session_env)
            dialog = self.install_to_the_format_dialog()
        self.check_the_cover(dialog)
        with self.step("the dialog's own button closes it once it accepts"):
            self.close_format_dialog_once_it_accepts()
        setup = self.window(SETUP, timeout_s=AT_ONCE_S)
        self.check_the_cover_gone()
        with self.step("Close ends the program with exit code 0"):
            self.close_ends_it(setup)


class Xcompmgr(CoverCase):
    compositor = "xcompmgr"


class Picom(CoverCase):
    compositor = "picom"


class PicomFromWaylandSession(CoverCase):
    compositor = "picom"
    session_env = WAYLAND_SESSION
    clear_cover = True


class BareFromWaylandSession(CoverCase):
    """A server of its own (nested, say) with no compositor: clear pixels would be black."""

    session_env = WAYLAND_SESSION


del CoverCase  # only its settings run

if __name__ == "__main__":
    unittest.main()
