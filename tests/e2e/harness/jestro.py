"""Driving the program: its windows by title, its buttons by their place in the client
area, close requests the ways a user makes them, and its exit."""

import os
import time

from .case import POLL_S, XTestCase
from .program import Program, throwaway_env
from .x11 import Rect

SETUP = "Setup"
FORMAT = "Format - [C:]"
ABOUT = "About"
SETUP_CLIENT_SIZE = (365, 93)
# Centres of the buttons, in client coordinates (their place on the form, plus half the size).
SETUP_BUTTON1 = (272 + 37, 16 + 12)  # Install, later hidden under About
SETUP_BUTTON2 = (272 + 37, 56 + 12)  # Cancel, later Close
FORMAT_BUTTON2 = (248 + 37, 56 + 12)  # Cancel during the run, Close after it
SETUP_IMAGE1 = Rect(112, 8, 33, 33)  # the smiley of the closing message
RED, YELLOW = "#ff0000", "#ffff00"


class JestroCase(XTestCase):
    def jestro(self, prefix=(), extra_env=None, args=()):
        """Starts the program (optionally under `prefix`, e.g. strace, and with `args`)."""
        binary = os.environ.get("JESTRO")
        if not binary:
            raise RuntimeError("JESTRO must name the program to test (ctest sets it)")
        env = throwaway_env(self.artifacts / "home", self.x.display)
        env.update(extra_env or {})
        program = Program([*prefix, binary, *args], env, self.artifacts).start()
        self.addCleanup(self._finish, program)
        self.program = program
        return program

    def _finish(self, program):
        program.stop()
        out, err = program.output()
        for name, text in (("stdout", out), ("stderr", err)):
            if text.strip():
                print(f"--- program {name} ---\n{text.rstrip()}", flush=True)

    # -- windows ------------------------------------------------------------------------

    def window(self, title, timeout_s=10):
        """The one visible window with this title, once there is exactly one."""
        return self.wait_until(lambda: self._only(title), timeout_s,
                               f'exactly one visible window "{title}"')

    def _only(self, title):
        windows = self.x.visible_windows(title)
        return windows[0] if len(windows) == 1 else None

    def shown(self, title):
        return bool(self.x.visible_windows(title))

    def colours_shown(self, window, label, part=None):
        """Pixel counts per colour of the window's client area (or `part` of it), from a
        screenshot kept under `label`."""
        client = self.x.client_rect(window)
        part = part or Rect(0, 0, client.width, client.height)
        return self.x.colours(self.screenshot(label),
                              Rect(client.x + part.x, client.y + part.y, part.width, part.height))

    def still_shown(self, title, duration_s):
        """Fails as soon as, within `duration_s`, the program ends or `title` is hidden."""
        deadline = time.monotonic() + duration_s
        while time.monotonic() < deadline:
            if not self.program.running():
                raise AssertionError(f"the program ended (exit code {self.program.exit_code()})")
            if not self.shown(title):
                raise AssertionError(f'"{title}" is no longer shown')
            time.sleep(POLL_S)

    # -- acting -------------------------------------------------------------------------

    def double_click_client(self, window, x, y):
        client = self.x.client_rect(window)
        self.x.move_pointer(client.x + x, client.y + y)
        self.x.run("xdotool", "click", "--repeat", "2", "--delay", "80", "1")

    def focus(self, window):
        """Clicks the title bar, as a user does before a key press meant for that window."""
        client = self.x.client_rect(window)
        self.x.click(client.x + client.width // 3, client.y - 8)

    def request_close(self, window, how):
        """A close request by the close box, Alt+F4, or a click at a client point."""
        if how == "close box":
            self.x.click(*self.x.close_box(window))
        elif how == "alt+F4":
            self.focus(window)
            self.x.key("alt+F4")
        else:
            self.x.click_client(window, *how)

    def close_when_accepted(self, title, how, timeout_s, attempt_every_s=1.0):
        """Requests the close once a second until the window is gone; returns the time of the
        accepted request, so a dialog that refuses for a while is waited out."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            window = self._only(title)
            if window is None:
                raise AssertionError(f'"{title}" vanished without being closed')
            attempt = time.monotonic()
            self.request_close(window, how)
            gone_by = time.monotonic() + attempt_every_s
            while time.monotonic() < gone_by:
                if not self.shown(title):
                    return attempt
                time.sleep(POLL_S)
        raise AssertionError(f'"{title}" refused every close ({how}) for {timeout_s} s')

    def exit_code(self, timeout_s):
        code = self.program.wait(timeout_s)
        if code is None:
            raise AssertionError(f"the program still runs after {timeout_s} s")
        return code
