"""The setup window of the real program, from outside: what shows, where, and how each
way of closing it and of pressing Install behaves, up to the end of a whole run."""

import os
import subprocess
import unittest

from harness.case import ARTIFACTS
from harness.jestro import (RED, SETUP, SETUP_BUTTON2, SETUP_CLIENT_SIZE,
                            JestroCase)
from harness.program import throwaway_env
from harness.whole_run import AT_ONCE_S, WATCH_S, WholeRun
from harness.x11 import SCREEN_HEIGHT, SCREEN_WIDTH


class OfferBare(JestroCase):
    """The offer state on a bare X server: no window manager to centre or close anything."""

    def test_starts_with_one_centred_setup_window(self):
        with self.step(f'one visible window, "Setup", with a {SETUP_CLIENT_SIZE} client'):
            self.jestro()
            setup = self.window(SETUP)
            self.assertEqual(self.x.visible_titles(), [SETUP])
            self.assertEqual(self.x.visible_windows_of(self.program.pid), [setup])
            client = self.x.client_rect(setup)
            self.assertEqual((client.width, client.height), SETUP_CLIENT_SIZE)
        with self.step("centred on the screen"):
            # The frame is what should be centred; under a window manager its size is only
            # known once it is shown, so the client centred instead is off by no more than
            # half the decorations, and passes.
            outer = self.x.client_rect(self.x.frame(setup))
            slack = (1 + (outer.width - client.width) / 2, 1 + (outer.height - client.height) / 2)
            self.log(f"frame {outer}, client {client}")
            for axis, screen in ((0, SCREEN_WIDTH), (1, SCREEN_HEIGHT)):
                self.assertAlmostEqual(outer.centre[axis], screen / 2, delta=slack[axis],
                                       msg=f"frame {outer}, client {client}")
        with self.step("no red before Install"):
            self.assertNotIn(RED, self.colours_shown(setup, "offer"))

    def test_cancel_ends_at_once_with_exit_code_0(self):
        with self.step("Cancel is clicked"):
            self.jestro()
            self.x.click_client(self.window(SETUP), *SETUP_BUTTON2)
        with self.step("the process has ended with exit code 0"):
            self.assertEqual(self.exit_code(AT_ONCE_S), 0)


class OfferOpenbox(OfferBare):
    """The same under a window manager, plus its ways of closing a window."""

    window_manager = True

    def test_dialog_frame_asks_for_a_close_box_only(self):
        # A window manager may add buttons of its own (openbox keeps minimise on every
        # top-level window); what the program controls is what it asks for.
        self.jestro()
        hints = self.x.frame_hints(self.window(SETUP))
        functions_set, decorations_set = 1, 2
        minimize_function, maximize_function, close_function = 8, 16, 32
        minimize_box, maximize_box = 32, 64
        self.assertEqual(hints["flags"] & 3, functions_set | decorations_set, hints)
        self.assertTrue(hints["functions"] & close_function, hints)
        self.assertFalse(hints["functions"] & (1 | minimize_function | maximize_function), hints)
        self.assertFalse(hints["decorations"] & (1 | minimize_box | maximize_box), hints)
        self.assertEqual(hints["min_size"], SETUP_CLIENT_SIZE, hints)
        self.assertEqual(hints["max_size"], SETUP_CLIENT_SIZE, hints)
        self.assertNotIn("_NET_WM_ACTION_MAXIMIZE_HORZ", self.x.allowed_actions(self.window(SETUP)))

    def test_escape_changes_nothing(self):
        self.jestro()
        setup = self.window(SETUP)
        self.focus(setup)
        self.x.key("Escape")
        self.still_shown(SETUP, WATCH_S)

    def test_close_box_and_alt_f4_end_it_with_exit_code_0(self):
        for how in ("close box", "alt+F4"):
            with self.step(f"{how} in the offer state"):
                self.jestro()
                self.request_close(self.window(SETUP), how)
                self.assertEqual(self.exit_code(AT_ONCE_S), 0)


class OfferComposited(OfferBare):
    window_manager = True
    compositor = "xcompmgr"


class CountdownAndRun(WholeRun):
    """Install by key; the whole run under a window manager is the harmlessness audit's
    (tests/e2e/audit), the one with a moved window the format dialog's."""

    def test_install_by_enter_and_alt_i_starts_the_countdown(self):
        for how in ("Return", "alt+i"):
            self.countdown(how)
            self.program.stop()


class CountdownAndRunComposited(WholeRun):
    """A compositor changes how windows reach the screen, not what the run does."""

    compositor = "xcompmgr"

    def test_whole_run_returns_to_the_same_place_and_close_ends_it(self):
        self.finish(self.countdown("click"))


class NoDisplay(unittest.TestCase):
    def test_without_a_display_prints_one_line_and_exits_1(self):
        env = throwaway_env(ARTIFACTS / "NoDisplay" / "home")  # no DISPLAY, no WAYLAND_DISPLAY
        result = subprocess.run([os.environ["JESTRO"]], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=30)
        lines = (result.stdout + result.stderr).splitlines()
        self.assertEqual(result.returncode, 1, lines)
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].strip(), lines)


if __name__ == "__main__":
    unittest.main()
