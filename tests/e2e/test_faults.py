"""Faults from outside the program: the X server going away under it, and the signals that
ask a process to end. Either way it must end at once, cleanly, never by a crash."""

import os
import signal
import unittest

from harness.jestro import FORMAT, RED, SETUP, SETUP_BUTTON1, JestroCase

# "At once", generously: a sanitized build's exit (its leak check) counts too.
ENDS_WITHIN_S = 5
ON_SCREEN_WITHIN_S = 3


def quiet_sanitizer_env():
    """A sanitized build lists the leak suppressions it used on exit; that list is no
    message of the program's."""
    options = os.environ.get("LSAN_OPTIONS", "")
    return {"LSAN_OPTIONS": f"{options}:print_suppressions=0" if options
            else "print_suppressions=0"}


class EndingCase(JestroCase):
    def install(self, until):
        """Starts the program and presses Install; waits for the countdown (the red
        warning) or for the format dialog."""
        with self.step(f"the program reaches the {until}"):
            self.jestro(extra_env=quiet_sanitizer_env())
            setup = self.window(SETUP)
            self.x.click_client(setup, *SETUP_BUTTON1)
            if until == "countdown":
                self.wait_until(lambda: self.colours_shown(setup, "countdown").get(RED, 0), 2,
                                "the red warning")
            else:
                self.window(FORMAT)

    def ended(self):
        """Exit code and the lines on stderr, once the process has ended by itself."""
        code = self.exit_code(ENDS_WITHIN_S)
        self.assertGreaterEqual(code, 0, f"killed by signal {-code} (a crash)")
        return code, self.program.output()[1].splitlines()


class DisplayGoesAway(EndingCase):
    def lose_the_display(self, during):
        self.install(during)
        with self.step(f"the X server dies during the {during}: the program ends with "
                       "exit code 1 and one line on stderr"):
            xvfb = self.x._processes[0]  # the server itself, started first
            xvfb.kill()
            xvfb.wait()
            code, lines = self.ended()
            self.log(f"exit code {code}, stderr {lines}")
            self.assertEqual(code, 1, lines)
            self.assertEqual(len(lines), 1, lines)
            self.assertRegex(lines[0], r"^jestro: .*display")

    def test_during_the_countdown(self):
        self.lose_the_display("countdown")

    def test_during_the_format_dialog(self):
        self.lose_the_display("format dialog")


class ScreenShrinks(EndingCase):
    """The screen made smaller under the format dialog (a monitor unplugged, xrandr --fb):
    the dialog left beyond the new edge comes back onto it, where the cover is up."""

    SMALLER = (640, 480)

    def test_the_dialog_comes_back_onto_the_smaller_screen(self):
        self.install("format dialog")
        dialog = self.window(FORMAT)
        width, height = self.SMALLER
        with self.step("the dialog moved to the lower right, beyond the screen to be"):
            self.x.run("xdotool", "windowmove", str(dialog), str(width + 20), str(height - 40))
            self.wait_until(lambda: self.x.client_rect(dialog).x > width, ON_SCREEN_WITHIN_S,
                            "the dialog moved")
        with self.step(f"the screen shrinks to {width}x{height}: the dialog comes back whole"):
            # Xvfb's one output keeps its size, so xrandr reports an error for it.
            self.x.run("xrandr", "--fb", f"{width}x{height}", check=False)
            self.wait_until(lambda: self.inside(self.x.client_rect(dialog)), ON_SCREEN_WITHIN_S,
                            f"the dialog on the screen: {self.x.client_rect(dialog)}")
            self.screenshot("shrunk")
        with self.step("SIGTERM still ends it with exit code 0"):
            os.kill(self.program.pid, signal.SIGTERM)
            self.assertEqual(self.ended(), (0, []))

    def inside(self, rect):
        width, height = self.SMALLER
        return rect.x >= 0 and rect.y >= 0 and rect.x + rect.width <= width and \
            rect.y + rect.height <= height


class ScreenShrinksOpenbox(ScreenShrinks):
    window_manager = True


class TerminationSignals(EndingCase):
    def test_each_ends_the_format_dialog_at_once_with_exit_code_0_and_no_output(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            self.install("format dialog")
            with self.step(f"{number.name} ends it"):
                os.kill(self.program.pid, number)
                code, lines = self.ended()
                self.assertEqual((code, lines), (0, []))


if __name__ == "__main__":
    unittest.main()
