"""The real program on a Wayland compositor: weston, nested in a private X server so that
xdotool can drive its pointer and keyboard and `import` can take screenshots of its output.

A click-logging Wayland window lies beneath; Install is pressed; while the format dialog runs
the output still shows the desktop, clicks on the cover reach nothing beneath, and the
dialog, above the cover even after a click on the cover, closes by its own button once it
accepts; then the setup window and the about box come, and clicks reach the window beneath
again. Exits 77 (skipped) when weston or Qt's Wayland plugin is missing."""

import glob
import os
import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from harness.case import XTestCase  # noqa: E402
from harness.jestro import ABOUT_FORM, FORMAT_BUTTON2, FORMAT_FORM, MAIN_FORM, RED  # noqa: E402
from harness.program import Program, throwaway_env  # noqa: E402
from harness.whole_run import AT_ONCE_S, COUNTDOWN_S, FORMAT_REFUSES_S, WATCH_S  # noqa: E402
from harness.x11 import Rect  # noqa: E402

from harness.pixels import changed_box, colour_box, differing_pixels  # noqa: E402

SKIPPED = 77
OUTPUT = Rect(0, 0, 1000, 700)  # weston's one output, an X window at the top left
PANEL_HEIGHT = 32  # the shell's panel, whose clock may tick
DESKTOP = Rect(0, PANEL_HEIGHT, OUTPUT.width, OUTPUT.height - PANEL_HEIGHT)
FACE = "#c0c0c0"  # the program's windows, frames included; nothing else on the output
SETUP_CLIENT = MAIN_FORM.size
FORMAT_CLIENT = FORMAT_FORM.size
ABOUT_CLIENT = ABOUT_FORM.size
SOCKET = "jestro-cover"
FUZZ = 5  # per channel: weston's output scaling blurs an edge by a shade
# Weston draws the pointer into its output: it rests in a corner for every screenshot,
# and that corner is left out of comparisons (the pointer's shape follows what lies under it).
REST = (OUTPUT.width - 30, OUTPUT.height - 30)
REST_CORNER = (OUTPUT.width - 60, OUTPUT.height - 60, 60, 60)


def missing_tools():
    missing = [tool for tool in ("weston", "weston-eventdemo", "stdbuf")
               if shutil.which(tool) is None]
    plugins = os.environ.get("QT_PLUGIN_DIR", "")
    if not glob.glob(os.path.join(plugins, "platforms", "libqwayland-*.so")):
        missing.append(f"Qt's Wayland platform plugin (qt6-wayland) in {plugins or '?'}")
    return missing


class Weston(XTestCase):
    def setUp(self):
        super().setUp()
        # A short path: a socket's name is limited to 107 bytes.
        self.runtime = Path(tempfile.mkdtemp(prefix="jestro-wl-"))
        self.addCleanup(shutil.rmtree, self.runtime, ignore_errors=True)
        with self.step("start weston with one output"):
            self.x.spawn("weston", ["env", f"XDG_RUNTIME_DIR={self.runtime}", "weston",
                                    "--backend=x11-backend.so", "--use-pixman",
                                    f"--width={OUTPUT.width}", f"--height={OUTPUT.height}",
                                    f"--socket={SOCKET}", "--no-config"])
            self.wait_until((self.runtime / SOCKET).exists, 10, "weston's socket")
            self.wait_until(lambda: len(self.x.colours(self.x.grab(), OUTPUT)) > 2, 10,
                            "weston draws its panel and background")
            # Weston follows the pointer once it has entered its output window; keys go
            # where the pointer is.
            self.x.move_pointer(OUTPUT.width + 10, OUTPUT.height + 10)
            self.x.move_pointer(*REST)

    def click(self, point):
        self.x.click(*point)
        self.x.move_pointer(*REST)

    def shot(self, label):
        return Path(self.settled_screenshot(label))

    def wayland_client(self, name, argv):
        self.x.spawn(name, ["env", f"XDG_RUNTIME_DIR={self.runtime}",
                            f"WAYLAND_DISPLAY={SOCKET}", *argv])

    def changed_box(self, a, b):
        """The box on the desktop area of the output where two screenshots differ."""
        return changed_box(a, b, DESKTOP, tolerance=FUZZ)

    def program_windows(self, label):
        """The box of the program's shown windows (their face colour), or None."""
        return colour_box(self.shot(label), DESKTOP, FACE)

    def client_of(self, window, size):
        """The client area inside a window whose frame has equal sides and bottom."""
        side = (window.width - size[0]) // 2
        return Rect(window.x + side, window.y + window.height - side - size[1], *size)

    @staticmethod
    def fits(frame, size):
        """Whether a window's frame fits a client of `size`."""
        return frame and 0 < frame.width - size[0] < 20 and 0 < frame.height - size[1] < 60

    def window_of_size(self, size, label, timeout_s):
        """The client area of the one program window whose frame fits `size`."""
        def found():
            box = self.program_windows(label)
            return self.client_of(box, size) if self.fits(box, size) else None
        return self.wait_until(found, timeout_s, f"a program window with a {size} client")

    @staticmethod
    def points_inside(window):
        """Points well inside a window: its frame takes clicks too."""
        x, y = window.centre
        return [(x, y), (x - window.width / 4, y), (x + window.width / 4, y)]

    def clear_of(self, points, *windows):
        """The first of the points that lies in none of the windows (the compositor
        places windows where it likes)."""
        clear = [p for p in points if not any(w.contains(*p) for w in windows)]
        self.assertTrue(clear, f"each of {points} lies in one of {windows}")
        return clear[0]

    def test_the_dialog_stays_above_a_cover_that_shows_the_desktop(self):
        with self.step("a window beneath that logs clicks"):
            empty = self.shot("empty")
            log = self.artifacts / "beneath.log"
            self.wayland_client("beneath", ["stdbuf", "-oL", "weston-eventdemo", "--log-button",
                                            "--title=Beneath", "--width=300", "--height=200"])
            self.wait_until(lambda: self.changed_box(empty, self.shot("beneath")), 10,
                            "the window beneath appears")
            beneath = self.changed_box(empty, self.shot("beneath drawn"))

            def presses():
                return log.read_text().count("state: pressed")

            self.click(beneath.centre)
            self.wait_until(lambda: presses() == 1, 2, "the window beneath logs a click")
            before = self.shot("before")

        with self.step("the setup window appears; Enter presses Install"):
            env = throwaway_env(self.artifacts / "home")
            env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=str(self.runtime / SOCKET))
            program = Program([os.environ["JESTRO"]], env, self.artifacts).start()
            self.addCleanup(program.stop)
            setup = self.window_of_size(SETUP_CLIENT, "setup", 10)
            self.x.key("Return")
            pressed = time.monotonic()
            self.wait_until(lambda: RED in self.x.colours(self.shot("warning"), setup), 2,
                            "the red warning")

        with self.step("the format dialog replaces the setup window"):
            dialog = self.window_of_size(FORMAT_CLIENT, "format", COUNTDOWN_S[1] + 2)
            shown = time.monotonic()
            self.assertGreaterEqual(shown - pressed, COUNTDOWN_S[0])
            frame = self.program_windows("dialog")

        # The compositor draws the window beneath as inactive now, and the panel's clock ticks.
        masks = [(0, 0, OUTPUT.width, PANEL_HEIGHT), REST_CORNER,
                 (frame.x, frame.y, frame.width, frame.height),
                 (beneath.x, beneath.y, beneath.width, beneath.height)]
        with self.step("the output outside the dialog still shows the desktop as before"):
            self.assertEqual(differing_pixels(before, self.shot("covered"), masks), 0)

        with self.step("clicks on the cover reach nothing beneath and leave the dialog in place"):
            on_beneath = self.clear_of(self.points_inside(beneath), frame)
            on_desktop = self.clear_of([(100, 100), (OUTPUT.width - 100, OUTPUT.height - 100),
                                        (100, OUTPUT.height - 100)], frame, beneath)
            for point in (on_beneath, on_desktop):
                self.click(point)
            watched_until = time.monotonic() + WATCH_S
            while time.monotonic() < watched_until:
                self.assertEqual(presses(), 1, "a click on the cover reached the window beneath")
                time.sleep(0.1)
            self.assertEqual(self.program_windows("cover clicked"), frame)

        with self.step("the dialog's own button closes it once it accepts"):
            close = (dialog.x + FORMAT_BUTTON2[0], dialog.y + FORMAT_BUTTON2[1])
            deadline = shown + FORMAT_REFUSES_S[1]
            while True:
                attempt = time.monotonic()
                self.click(close)
                time.sleep(1.0)
                if self.program_windows("closing") != frame:
                    break
                self.assertLess(attempt, deadline,
                                "no click closed the dialog: it refused, or lay below the cover")
            self.log(f"the format dialog refused to close for {attempt - shown:.1f} s")
            self.assertGreaterEqual(attempt - shown, FORMAT_REFUSES_S[0])

        with self.step("the setup window returns; Enter opens the about box, Enter closes it"):
            self.window_of_size(SETUP_CLIENT, "closing message", AT_ONCE_S)
            closing_message = self.shot("closing message")
            self.x.key("Return")
            def about_shown():  # the change takes the setup window's frame in too
                box = self.changed_box(closing_message, self.shot("about"))
                return box and box.width > ABOUT_CLIENT[0] and box.height > ABOUT_CLIENT[1]
            self.wait_until(about_shown, AT_ONCE_S, "the about box appears")
            self.x.key("Return")
            unchanged = [(0, 0, OUTPUT.width, PANEL_HEIGHT), REST_CORNER]
            self.wait_until(lambda: differing_pixels(closing_message, self.shot("about closed"),
                                                     unchanged) == 0,
                            AT_ONCE_S, "the about box is gone, the setup window as it was")

        with self.step("clicks reach the window beneath again"):
            setup_frame = self.program_windows("setup frame")
            self.click(self.clear_of(self.points_inside(beneath), setup_frame))
            self.wait_until(lambda: presses() == 2, 2, "the window beneath logs the click")


if __name__ == "__main__":
    missing = missing_tools()
    if missing:
        print("skipped, missing: " + ", ".join(missing))
        sys.exit(SKIPPED)
    unittest.main()
