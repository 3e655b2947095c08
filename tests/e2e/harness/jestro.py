"""Driving the program: its windows by title, its controls by their name in the forms'
description, close requests the ways a user makes them, and its exit."""

import os
import re
import time

from . import layout
from .case import POLL_S, XTestCase
from .program import Program, throwaway_env
from .x11 import Rect

SETUP = "Setup"
FORMAT = "Format - [C:]"
ABOUT = "About"
COVER_TITLE = "FrmTrans"  # the screen cover's, which no one sees
# The forms as laid out; client coordinates of their controls come from here.
MAIN_FORM = layout.form("FrmMain")
FORMAT_FORM = layout.form("FrmFormat")
ABOUT_FORM = layout.form("AboutBox")
SETUP_CLIENT_SIZE = MAIN_FORM.size
# Centres of the buttons, in client coordinates.
SETUP_BUTTON1 = MAIN_FORM["Button1"].centre  # Install, later hidden under About
SETUP_BUTTON2 = MAIN_FORM["Button2"].centre  # Cancel, later Close
FORMAT_BUTTON2 = FORMAT_FORM["Button2"].centre  # Cancel during the run, Close after it
SETUP_IMAGE1 = MAIN_FORM["Image1"].rect  # the smiley of the closing message
RED, YELLOW = "#ff0000", "#ffff00"


# One window hides as the next shows: the two may reach the server a moment apart.
HANDOVER_S = 1
# The countdown is three 1000 ms ticks; end to end it only has to be about that.
COUNTDOWN_S = (2.5, 6.0)
# The format dialog refuses to close for its 42 s run; it must not give in much earlier,
# and the test gives up waiting after the second figure.
FORMAT_REFUSES_S = (40.0, 60.0)
# "At once", generously: a sanitized build's start-up and exit count too.
AT_ONCE_S = 3
# A refused close is tried again after this long.
ATTEMPT_EVERY_S = 1.0


def close_once_accepted(request, gone, timeout_s, what, attempt_every_s=ATTEMPT_EVERY_S,
                        poll_s=POLL_S):
    """Makes the close request() again and again until gone() comes true within
    `attempt_every_s` of one; returns the time of that accepted request, so a window that
    refuses for a while is waited out. A request() that returns False found nothing left
    to ask: the window went after the last look, closed by the request before."""
    deadline = time.monotonic() + timeout_s
    previous = None
    while time.monotonic() < deadline:
        attempt = time.monotonic()
        if request() is False and previous is not None:
            return previous
        previous = attempt
        while time.monotonic() < attempt + attempt_every_s:
            if gone():
                return attempt
            time.sleep(poll_s)
    raise AssertionError(f"{what} refused every close for {timeout_s} s")


class JestroCase(XTestCase):
    # How long a window may stay up once the next has replaced it.
    handover_s = HANDOVER_S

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

    def start_countdown(self, setup, timeout_s=5):
        """Clicks Install until the red warning shows. A window manager busy framing or
        activating the window may let a first click go by; a second Install changes
        nothing."""
        pressed = [0.0]

        def counting_down():
            # Only along the warning's first line: a window manager may lay the heart
            # icon, red too, over the window's lower part.
            label = MAIN_FORM["Label1"].rect
            warning = self.colours_shown(setup, "warning", Rect(label.x, label.y, label.width, 16))
            if warning.get(RED, 0) > 300:
                return True
            if time.monotonic() - pressed[0] > 1:
                self.x.click_client(setup, *SETUP_BUTTON1)
                pressed[0] = time.monotonic()
            return False

        self.wait_until(counting_down, timeout_s, "the red warning")

    def colours_shown(self, window, label, part=None):
        """Pixel counts per colour of the window's client area (or `part` of it), from a
        picture of it kept under `label`."""
        client = self.x.client_rect(window)
        part = part or Rect(0, 0, client.width, client.height)
        shown = self.x.grab(part.moved(client.x, client.y))
        self._shots += 1
        slug = re.sub(r"[^\w-]+", "_", label)
        shown.save(self.artifacts / f"{self._shots:02d}-{slug}.png")
        return self.x.colours(shown, Rect(0, 0, part.width, part.height))

    def still_shown(self, title, duration_s, until=None, what=None, required=True):
        """Fails as soon as, within `duration_s`, the program ends or `title` is hidden.
        With `until`, the watch ends early once until() is true, and `title` may hide
        only on the way there: it then has to be true within self.handover_s. Unless
        `required` is false, until() has to come true within `duration_s`."""
        deadline = time.monotonic() + duration_s
        while time.monotonic() < deadline:
            if until and until():
                return
            if not self.program.running():
                raise AssertionError(f"the program ended (exit code {self.program.exit_code()})")
            if not self.shown(title):
                if until:
                    self.wait_until(until, self.handover_s, f'"{title}" hidden: {what}')
                    return
                raise AssertionError(f'"{title}" is no longer shown')
            time.sleep(POLL_S)
        if until and required:
            raise AssertionError(f"not within {duration_s} s: {what}")

    # -- acting -------------------------------------------------------------------------

    def double_click_client(self, window, x, y):
        client = self.x.client_rect(window)
        self.x.double_click(client.x + x, client.y + y)

    def focus(self, window):
        """Clicks the title bar, as a user does before a key press meant for that window
        (unless it has the focus already)."""
        if self.window_manager and self.x.focused() == window:
            return
        client = self.x.client_rect(window)
        self.x.click(client.x + client.width // 3, client.y - 8)
        self.wait_focused(window)

    def wait_focused(self, window, timeout_s=2):
        """Under a window manager, waits until it has given `window` the keyboard focus
        (keys typed before that go elsewhere); without one the focus follows the pointer."""
        if self.window_manager:
            self.wait_until(lambda: self.x.focused() == window, timeout_s,
                            f"window {window:#x} has the keyboard focus")

    def request_close(self, window, how, close_box=None):
        """A close request by the close box (at `close_box`, when it is known already),
        Alt+F4, or a click at a client point."""
        if how == "close box":
            self.x.click(*(close_box or self.x.close_box(window)))
        elif how == "alt+F4":
            self.focus(window)
            self.x.key("alt+F4")
        else:
            self.x.click_client(window, *how)

    def close_when_accepted(self, title, how, timeout_s, attempt_every_s=ATTEMPT_EVERY_S):
        """Requests the close (`how`, as request_close() takes it) once a second until the
        window is gone; returns the time of the accepted request."""
        asked = []

        def request():
            window = self._only(title)
            if window is None:
                if asked:
                    return False
                raise AssertionError(f'"{title}" vanished without being closed')
            asked.append(window)
            self.request_close(window, how)

        return close_once_accepted(request, lambda: not self.shown(title), timeout_s,
                                   f'"{title}" ({how})', attempt_every_s)

    # -- the whole run, as every test that needs it makes it ----------------------------

    def install_to_the_format_dialog(self, setup=None):
        """Install clicked on the setup window (found, unless given) until the countdown
        shows: returns the format dialog once it has replaced the setup window;
        self.format_shown says when."""
        self.start_countdown(setup or self.window(SETUP))
        dialog = self.window(FORMAT, timeout_s=COUNTDOWN_S[1] + 2)
        self.format_shown = time.monotonic()
        self.wait_until(lambda: not self.shown(SETUP), AT_ONCE_S, "the setup window is hidden")
        return dialog

    def close_format_dialog_once_it_accepts(self, how=FORMAT_BUTTON2):
        """The format dialog closed (`how`, its own button by default) once it accepts,
        which is not before its run is over; returns the time of the accepted close."""
        accepted = self.close_when_accepted(FORMAT, how, FORMAT_REFUSES_S[1])
        refused_for = accepted - self.format_shown
        self.log(f"the format dialog refused to close for {refused_for:.1f} s")
        self.assertGreaterEqual(refused_for, FORMAT_REFUSES_S[0])
        return accepted

    def close_ends_it(self, setup, timeout_s=AT_ONCE_S):
        """Close on the setup window ends the program with exit code 0."""
        self.x.click_client(setup, *SETUP_BUTTON2)
        self.assertEqual(self.exit_code(timeout_s), 0)

    def exit_code(self, timeout_s):
        code = self.program.wait(timeout_s)
        if code is None:
            raise AssertionError(f"the program still runs after {timeout_s} s")
        return code
