"""The real program on Wayland compositors, each nested in a private X server so that the
harness can drive its pointer and keyboard and take screenshots of its output:
weston, mutter (GNOME's) and KWin (KDE Plasma's), and GNOME Shell and Plasma's shell with
their panels. Where mutter or KWin runs an X server for older programs, the program is
started as in a GNOME or Plasma session and chooses that server itself. sway, whose
scratchpad and workspaces take a window out of view unseen, is tested for that alone; so
are a weston output of scale 2 and, for the program on our own backends, a session whose X
server answers too late.

A click-logging Wayland window lies beneath; Install is pressed; while the format dialog
runs the output still shows the desktop, clicks on the cover reach nothing beneath, the
dialog refuses its close box and stays above the cover even after a click on the cover;
where the program draws the frame it offers no minimise or maximise button; a minimise by
the compositor leaves it on screen, or it comes back at once; it closes once it accepts (by
the close box of the frame the program draws, by its own button under the compositor's
frame); then the setup window and the about box come, and clicks reach the window beneath
again. Under the shells the panel looks as before during the run and its buttons take no
clicks; after it they do.

Usage: test_cover_wayland.py COMPOSITOR [unittest options]. Exits 77 (skipped) when the
compositor is missing, a right it needs (GNOME Shell: a mount
namespace) is not granted, or a desktop shell cannot start on the machine."""

import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from dataclasses import astuple
from pathlib import Path

from Xlib import display as xlib_display

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from harness.case import POLL_S, XTestCase  # noqa: E402
from harness.jestro import (ABOUT_FORM, COVER_TITLE, FORMAT, FORMAT_BUTTON2, FORMAT_FORM,  # noqa: E402
                            MAIN_FORM, RED, close_once_accepted)
from harness.program import Program, throwaway_env  # noqa: E402
from harness.whole_run import AT_ONCE_S, COUNTDOWN_S, FORMAT_REFUSES_S  # noqa: E402
from harness.pixels import changed_box, colour_box, differing_pixels, undoubled_pixels  # noqa: E402
from harness.x11 import Rect, XServer  # noqa: E402

SKIPPED = 77
FACE = "#c0c0c0"  # the program's windows, the frames it draws included
SETUP_CLIENT = MAIN_FORM.size
FORMAT_CLIENT = FORMAT_FORM.size
ABOUT_CLIENT = ABOUT_FORM.size
SOCKET = "jestro-cover"
# A minimised dialog is back within about half a second (the program checks every 80 ms);
# the test waits generously, for a sanitized build on a busy machine.
BACK_WAIT_S = 3.0
CLICK_HELD_S = 0.05  # a slow click's button is held down as a hand holds it


# A bus of the test's own, open to every client; it starts only the services in the folders
# `services` names (<servicedir> elements), so no desktop daemon of the machine runs.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  {services}
  <policy context="default">
    <allow user="*"/> <allow own="*"/>
    <allow send_type="method_call"/> <allow send_type="signal"/>
    <allow send_type="method_return"/> <allow send_type="error"/>
    <allow receive_type="method_call"/> <allow receive_type="signal"/>
    <allow receive_type="method_return"/> <allow receive_type="error"/>
  </policy>
</busconfig>
"""


class NestedCompositor(XTestCase):
    """One compositor's window on the X screen: its output at the top left."""

    output = Rect(0, 0, 1000, 700)
    panel = None  # a panel along the top or the bottom edge, whose clock may tick
    beneath_size = (300, 200)
    # Server-side frames lie outside the face colour: the title bar's height and how far
    # the frame and its shadow reach around the client.
    frame_outside = (0, 0)
    tools = ()
    fuzz = 0  # how far a channel may stray under the cover
    frame_corners = 0  # pixels of a compositor's frame that may be redrawn otherwise

    @property
    def desktop(self):
        if self.panel is None:
            return self.output
        top = self.panel.height if self.panel.y == self.output.y else 0
        return Rect(0, top, self.output.width, self.output.height - self.panel.height)

    @property
    def panel_area(self):
        """The panel as a mask: its clock may tick between two screenshots."""
        return astuple(self.panel or Rect(0, 0, 0, 0))

    @property
    def rest(self):
        """The compositor draws the pointer into its output: it rests in a corner of the
        desktop for every screenshot, and that corner is left out of comparisons."""
        right, bottom = self.desktop.x + self.desktop.width, self.desktop.y + self.desktop.height
        return (right - 30, bottom - 30)

    @property
    def rest_corner(self):
        return (self.rest[0] - 30, self.rest[1] - 30, 60, 60)

    def start_compositor(self):
        raise NotImplementedError

    def close_box(self, box):
        """The centre of the close box on the frame around the face box `box`."""
        raise NotImplementedError

    def check_frame(self, box):
        """Checks the frame the program draws around the dialog's face box `box`; returns
        the box, which may have moved."""
        return box

    def minimise(self, box):
        """Has the compositor minimise the dialog; False where it has no way to."""
        raise NotImplementedError

    def check_placement(self, setup):
        """Checks where the setup window (its client area) opened; the compositor may
        choose."""

    @staticmethod
    def missing_rights():
        """What the compositor needs beyond its tools and this machine does not grant."""
        return []

    def closing_point(self, dialog, box):
        """Where a click closes the dialog once it accepts."""
        return (dialog.x + FORMAT_BUTTON2[0], dialog.y + FORMAT_BUTTON2[1])

    def check_panel_covered(self, before, box):
        """Checks the compositor's panel while the dialog (face box `box`) runs; `before`
        is a screenshot from before the run."""

    def check_panel_after(self):
        """Checks the panel once the run is over."""

    def setUp(self):
        super().setUp()
        # A short path: a socket's name is limited to 107 bytes.
        self.runtime = Path(tempfile.mkdtemp(prefix="jestro-wl-"))
        self.runtime.chmod(0o700)
        self.addCleanup(shutil.rmtree, self.runtime, ignore_errors=True)
        with self.step(f"start {type(self).__name__.lower()}"):
            self.start_compositor()
            self.wait_until((self.runtime / SOCKET).exists, 15, "the compositor's socket")
            time.sleep(2.0)  # the panel and the background are drawn
            # A nested compositor follows the pointer once it has entered its window; keys
            # go where the pointer is.
            self.x.move_pointer(self.output.width + 10, self.output.height + 10)
            self.x.move_pointer(*self.rest)

    def session_env(self):
        """What the compositor and its session share: a home of the test's own, for KWin
        writes its settings there, and the services the bus starts theirs."""
        env = throwaway_env(self.artifacts / "session")
        env.update(XDG_RUNTIME_DIR=str(self.runtime),
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.runtime}/bus")
        return env

    def wait_for_shell(self, ready, process, timeout_s, name):
        """A desktop shell that cannot start on this machine (something it wants is missing)
        skips the test: that is no fault of the program's."""
        deadline = time.monotonic() + timeout_s
        while not ready():
            if process.poll() is not None or time.monotonic() > deadline:
                raise unittest.SkipTest(f"{name} did not start here; see {name}.log")
            time.sleep(POLL_S)

    def compositor_env(self):
        return ["env", *(f"{name}={value}" for name, value in self.session_env().items())]

    def start_session_bus(self):
        """A session bus of the test's own. The compositor is started directly, not under
        dbus-run-session, so that it ends with the test: a nested KWin whose X server has
        gone spins on."""
        self.x.spawn("dbus", [*self.compositor_env(), "dbus-daemon", *self.bus_options(),
                              "--nofork", f"--address=unix:path={self.runtime}/bus"])
        self.wait_until((self.runtime / "bus").exists, 10, "the session bus")

    def bus_options(self):
        return ["--session"]

    def program_env(self):
        env = throwaway_env(self.artifacts / "home")
        env.update(WAYLAND_DISPLAY=str(self.runtime / SOCKET))
        return env

    def program_argv(self):
        return [os.environ["JESTRO"]]

    def start_and_press_install(self):
        """The program on the compositor; Enter on its setup window presses Install."""
        env = self.program_env()
        program = Program(self.program_argv(), env, self.artifacts).start()
        self.addCleanup(program.stop)
        setup = self.window_of_size(SETUP_CLIENT, "setup", 10)
        self.x.move_pointer(*setup.centre)
        self.x.key("Return")
        return program, setup

    def click(self, point):
        self.x.click(*point)
        self.x.move_pointer(*self.rest)

    def slow_click(self, point):
        """A click on a frame's button: the pointer rests on it first, as a person's does."""
        self.x.move_pointer(point[0] - 1, point[1] - 1)
        time.sleep(0.2)
        self.x.move_pointer(*point)
        time.sleep(0.2)
        self.x.button(1, True)
        time.sleep(CLICK_HELD_S)
        self.x.button(1, False)

    def shot(self, label):
        time.sleep(0.3)
        return Path(self.screenshot(label))

    def wayland_client(self, name, argv):
        self.x.spawn(name, [*self.compositor_env(), f"WAYLAND_DISPLAY={SOCKET}", *argv])

    def changed_box(self, a, b, area=None):
        """The box on `area` (the desktop area of the output) where two screenshots differ."""
        return changed_box(a, b, area or self.desktop)

    def program_windows(self, label):
        """The box of the program's shown windows (their face colour), or None."""
        return colour_box(self.shot(label), self.desktop, FACE)

    def client_of(self, window, size):
        """The client area inside a face box whose frame has equal sides and bottom."""
        side = (window.width - size[0]) // 2
        return Rect(window.x + side, window.y + window.height - side - size[1], *size)

    @staticmethod
    def fits(box, size):
        """Whether a face box fits a client of `size` (in the frame the program draws, or
        alone when the compositor draws the frame)."""
        return box and 0 <= box.width - size[0] < 20 and 0 <= box.height - size[1] < 60

    def window_of_size(self, size, label, timeout_s):
        """The client area of the one program window whose face box fits `size`."""
        def found():
            box = self.program_windows(label)
            return self.client_of(box, size) if self.fits(box, size) else None
        return self.wait_until(found, timeout_s, f"a program window with a {size} client")

    def frame_mask(self, box):
        """The whole frame around a face box, its shadow included."""
        title, reach = self.frame_outside
        return (box.x - reach, box.y - title - reach, box.width + 2 * reach,
                box.height + title + 2 * reach)

    @staticmethod
    def points_inside(window):
        """Points well inside a window, centre first: its frame takes clicks too, and the
        click logger's margin logs none."""
        x, y = window.centre
        steps = (0, -1 / 5, 1 / 5, -1 / 3, 1 / 3)
        return [(x + window.width * dx, y + window.height * dy) for dy in steps for dx in steps]

    def clear_of(self, points, *masks):
        """The first of the points that lies in none of the masks (the compositor places
        windows where it likes)."""
        rects = [mask if isinstance(mask, Rect) else Rect(*mask) for mask in masks]
        clear = [p for p in points if not any(r.contains(*p) for r in rects)]
        self.assertTrue(clear, f"each of {points} lies in one of {rects}")
        return clear[0]


class WholeRun:
    """The whole run on one output."""

    def test_the_dialog_stays_above_a_cover_that_shows_the_desktop(self):
        with self.step("a window beneath that logs clicks"):
            empty = self.shot("empty")
            log = self.artifacts / "beneath.log"
            width, height = self.beneath_size
            self.wayland_client("beneath", ["stdbuf", "-oL", "weston-eventdemo", "--log-button",
                                            "--title=Beneath", f"--width={width}",
                                            f"--height={height}"])
            self.wait_until(lambda: self.changed_box(empty, self.shot("beneath")), 10,
                            "the window beneath appears")
            time.sleep(0.5)
            beneath = self.changed_box(empty, self.shot("beneath drawn"))

            def presses():
                return log.read_text().count("state: pressed")

            self.click(beneath.centre)
            self.wait_until(lambda: presses() == 1, 2, "the window beneath logs a click")
            before = self.shot("before")

        with self.step("the setup window appears; Enter presses Install"):
            program, setup = self.start_and_press_install()
            pressed = time.monotonic()
            self.check_placement(setup)
            self.x.move_pointer(*self.rest)
            self.wait_until(lambda: RED in self.x.colours(self.shot("warning"), setup), 2,
                            "the red warning")

        with self.step("the format dialog replaces the setup window"):
            dialog = self.window_of_size(FORMAT_CLIENT, "format", COUNTDOWN_S[1] + 2)
            shown = time.monotonic()
            self.assertGreaterEqual(shown - pressed, COUNTDOWN_S[0])
            box = self.program_windows("dialog")

        desktop_points = [(100, self.desktop.y + 100), (self.output.width - 100, self.desktop.y + 100),
                          (100, self.desktop.y + self.desktop.height - 100)]

        # The compositor draws the window beneath as inactive now, and a panel's clock ticks.
        def unchanged_outside(box):
            return [self.panel_area, self.rest_corner,
                    self.frame_mask(box), (beneath.x, beneath.y, beneath.width, beneath.height)]

        with self.step("the output outside the dialog still shows the desktop as before"):
            self.assertEqual(differing_pixels(before, self.shot("covered"),
                                              unchanged_outside(box), tolerance=self.fuzz), 0)

        with self.step("clicks on the cover and the close box leave the dialog in place"):
            on_beneath = self.clear_of(self.points_inside(beneath), self.frame_mask(box))
            on_desktop = self.clear_of(desktop_points, self.frame_mask(box), beneath)
            for point in (on_beneath, on_desktop):
                self.click(point)
            self.slow_click(self.close_box(box))
            self.x.move_pointer(*self.rest)
            time.sleep(0.3)
            self.assertEqual(presses(), 1)
            self.assertEqual(self.program_windows("cover clicked"), box)
        self.check_panel_covered(before, box)

        with self.step("the frame the program draws has only the close box; its caption moves "
                       "the dialog and a double click on it changes nothing"):
            box = self.check_frame(box)

        with self.step("a minimise by the compositor leaves the dialog on screen, or it is back "
                       "at once"):
            # The compositor may map it again elsewhere: watch the face colour on the output.
            def dialog_shown():
                area = FORMAT_CLIENT[0] * FORMAT_CLIENT[1]
                output = Rect(0, 0, self.output.width, self.output.height)
                return self.x.colours(self.x.grab(self.output), output).get(FACE, 0) > area / 2

            self.assertTrue(dialog_shown())
            minimised = self.minimise(box)
            clicked = time.monotonic()
            gone = back = None
            while minimised and time.monotonic() - clicked < BACK_WAIT_S and back is None:
                on_screen = dialog_shown()
                if not on_screen and gone is None:
                    gone = time.monotonic()
                elif on_screen and gone is not None:
                    back = time.monotonic()
                time.sleep(0.005)
            self.x.move_pointer(*self.rest)
            if not minimised:
                self.log("the compositor offers no way to minimise the dialog")
            elif gone is None:  # KWin minimises no transient of a full-screen window
                self.log("the compositor left the dialog on screen")
            else:
                self.assertIsNotNone(back, f"the dialog did not come back within {BACK_WAIT_S} s")
                self.log(f"the minimised dialog was gone for {back - gone:.3f} s")
            dialog = self.window_of_size(FORMAT_CLIENT, "back", AT_ONCE_S)
            box = self.program_windows("back")
            self.click(self.clear_of(self.points_inside(beneath) + desktop_points,
                                     self.frame_mask(box)))
            time.sleep(0.3)
            self.assertEqual(presses(), 1)

        with self.step("a click closes the dialog once it accepts"):
            close = self.closing_point(dialog, box)
            attempt = close_once_accepted(
                lambda: self.click(close), lambda: self.program_windows("closing") != box,
                shown + FORMAT_REFUSES_S[1] - time.monotonic(),
                "the dialog (or it lay below the cover, out of the clicks' reach)")
            self.log(f"the format dialog refused to close for {attempt - shown:.1f} s")
            self.assertGreaterEqual(attempt - shown, FORMAT_REFUSES_S[0])

        with self.step("the setup window returns; Enter opens the about box, Enter closes it"):
            setup = self.window_of_size(SETUP_CLIENT, "closing message", AT_ONCE_S)
            self.x.move_pointer(*setup.centre)
            time.sleep(0.2)
            self.x.move_pointer(*self.rest)
            closing_message = self.shot("closing message")
            self.x.key("Return")

            def about_shown():  # the change takes the setup window's frame in too
                box = self.changed_box(closing_message, self.shot("about"))
                return box and box.width > ABOUT_CLIENT[0] and box.height > ABOUT_CLIENT[1]
            self.wait_until(about_shown, AT_ONCE_S, "the about box appears")
            self.x.key("Return")
            unchanged = [self.panel_area, self.rest_corner]
            self.wait_until(lambda: differing_pixels(closing_message, self.shot("about closed"),
                                                     unchanged, tolerance=self.fuzz)
                            <= self.frame_corners,
                            AT_ONCE_S, "the about box is gone, the setup window as it was")

        with self.step("clicks reach the window beneath again"):
            setup_box = self.program_windows("setup frame")
            self.click(self.clear_of(self.points_inside(beneath), self.frame_mask(setup_box)))
            self.wait_until(lambda: presses() == 2, 2, "the window beneath logs the click")
        self.check_panel_after()


class DrawnFrame:
    """The classic dialog frame the program draws where the compositor draws none: 3 pixels
    of border, the face box starting 2 pixels in, and an 18 pixels high caption bar whose
    only button is the close box at its right end."""

    frame_outside = (0, 2)  # its raised edge lies outside the face colour
    CAPTION_COLOURS = ("#000080", "#808080")  # active, inactive

    def close_box(self, box):
        return (box.x + box.width - 12, box.y + 9)

    def check_frame(self, box):
        # Where other frames have their minimise and maximise buttons: plain caption bar.
        beside = Rect(box.x + box.width - 119, box.y + 1, 100, 18)
        colours = set(self.x.colours(self.shot("frame"), beside))
        self.assertEqual(len(colours), 1, f"buttons beside the close box: {colours}")
        self.assertIn(colours.pop(), self.CAPTION_COLOURS)
        caption = (box.x + 60, box.y + 9)
        self.x.drag(caption, (caption[0] + 150, caption[1] + 100))
        self.x.move_pointer(*self.rest)
        moved = self.program_windows("dragged")
        self.assertEqual(moved, Rect(box.x + 150, box.y + 100, box.width, box.height))
        self.x.double_click(moved.x + 60, moved.y + 9)
        self.x.move_pointer(*self.rest)
        self.assertEqual(self.program_windows("double-clicked"), moved)
        return moved

    def closing_point(self, dialog, box):
        return self.close_box(box)


class Weston(DrawnFrame, WholeRun, NestedCompositor):
    panel = Rect(0, 0, 1000, 32)
    beneath_size = (600, 420)
    tools = ("weston",)

    def start_compositor(self):
        self.x.spawn("weston", [*self.compositor_env(), "weston", "--backend=x11-backend.so",
                                "--use-pixman", f"--width={self.output.width}",
                                f"--height={self.output.height}", f"--socket={SOCKET}",
                                "--no-config"])

    def minimise(self, box):
        return False  # its shell minimises only at a client's request


class Mutter(DrawnFrame, WholeRun, NestedCompositor):
    """GNOME's compositor without the shell: no panel, and no frames of its own for
    Wayland windows. Nested, its output is an 800x600 window."""

    output = Rect(0, 0, 800, 600)
    beneath_size = (500, 400)  # it opens at the top left, where the dialog opens too
    tools = ("mutter", "dbus-daemon")
    fuzz = 1  # its output moves a channel by one step now and then

    def start_compositor(self):
        self.start_session_bus()
        self.x.spawn("mutter", [*self.compositor_env(), "mutter", "--wayland", "--nested",
                                "--no-x11", "--wayland-display", SOCKET])

    def minimise(self, box):
        self.x.key("super+h")  # GNOME's shortcut
        return True


class KwinSession(NestedCompositor):
    """KDE Plasma's compositor without the shell: it draws the frames (Breeze) and centres
    every new window, so the window beneath is made large enough to show around the
    dialog."""

    beneath_size = (800, 560)
    frame_outside = (36, 8)
    output_count = 1
    options = ()
    tools = ("kwin_wayland", "dbus-daemon")

    def start_compositor(self):
        # kwin_wayland carries a file capability, which a container may forbid raising:
        # exec then fails. A copy carries none and runs with what the caller has.
        kwin = self.runtime / "kwin_wayland"
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        self.start_session_bus()
        return self.x.spawn("kwin", [*self.compositor_env(), str(kwin), *self.options,
                              "--x11-display", self.x.display, "--socket", SOCKET,
                              f"--width={self.output.width}", f"--height={self.output.height}",
                              f"--output-count={self.output_count}", "--no-lockscreen",
                              "--no-global-shortcuts", "--no-kactivities"])

    def minimise(self, box):
        self.slow_click((box.x + box.width - 49, box.y - 19))  # the frame's button
        return True

    def close_box(self, box):
        return (box.x + box.width - 19, box.y - 19)


class Kwin(WholeRun, KwinSession):
    pass


class OtherOutput:
    """A second output to the right of the first, `second`; the window beneath opens there,
    the program on the first."""

    def test_the_cover_takes_the_other_output_too(self):
        with self.step("a window beneath on the second output"):
            self.x.move_pointer(*self.second.centre)
            empty = self.shot("empty")
            log = self.artifacts / "beneath.log"
            self.wayland_client("beneath", ["stdbuf", "-oL", "weston-eventdemo", "--log-button",
                                            "--title=Beneath", "--width=400", "--height=300"])
            self.wait_until(lambda: self.changed_box(empty, self.shot("beneath"), self.second),
                            10, "the window beneath appears")
            time.sleep(0.5)
            beneath = self.changed_box(empty, self.shot("beneath drawn"), self.second)

            def presses():
                return log.read_text().count("state: pressed")

            self.click(beneath.centre)
            self.wait_until(lambda: presses() == 1, 2, "the window beneath logs a click")

        with self.step("Install pressed on the first output"):
            self.x.move_pointer(*self.rest)
            self.start_and_press_install()
            self.x.move_pointer(*self.rest)
            self.window_of_size(FORMAT_CLIENT, "format", COUNTDOWN_S[1] + 2)
            before = self.shot("covered")

        with self.step("clicks on the second output reach nothing; it looks as before"):
            for point in self.points_inside(beneath):
                self.click(point)
            time.sleep(0.3)
            self.assertEqual(presses(), 1)
            after = self.shot("clicked")
            second = (self.second.x, self.second.y, self.second.width, self.second.height)
            self.assertEqual(self.changed_box(before, after, self.second), None,
                             f"the second output {second} changed")


class KwinTwoOutputs(OtherOutput, KwinSession):
    """Two outputs, each a window of its own on the X screen."""

    screen_size = (2000, 720)
    second = Rect(1000, 0, 1000, 700)
    output_count = 2

    def start_compositor(self):
        super().start_compositor()
        self.wait_until(lambda: len(self.outputs()) == 2, 15, "two output windows")
        # Both open at the top left; the one above goes to the right of the other.
        self.x.move_window(self.outputs()[-1], self.second.x, 0)

    def outputs(self):
        """The output windows, top one last."""
        return [window for window in self.x.children()
                if (self.x.title(window) or "").startswith("KDE Wayland Compositor")]


class OnItsXServer:
    """The program started as in a desktop session on the compositor (no platform named),
    with the X server the compositor runs for older programs."""

    def find_x_server(self, compositor):
        self.xwayland = self.wait_until(lambda: self.x_server_of(compositor.pid), 15,
                                        "the compositor's X server")

    @staticmethod
    def x_server_of(pid):
        """The display and the authority file (or None) of the X server a process started."""
        for stat in glob.glob("/proc/[0-9]*/stat"):
            try:
                fields = Path(stat).read_text().rsplit(")", 1)[1].split()
                argv = Path(stat).with_name("cmdline").read_bytes().split(b"\0")
            except OSError:
                continue
            if int(fields[1]) != pid or not argv[0].endswith(b"Xwayland"):
                continue
            args = [arg.decode() for arg in argv]
            display = next(arg for arg in args if arg.startswith(":"))
            authority = args[args.index("-auth") + 1] if "-auth" in args else None
            if Path(f"/tmp/.X11-unix/X{display[1:]}").exists():
                return display, authority
        return None

    def program_env(self):
        env = throwaway_env(self.artifacts / "home")
        display, authority = self.xwayland
        env.update(WAYLAND_DISPLAY=str(self.runtime / SOCKET), XDG_SESSION_TYPE="wayland",
                   DISPLAY=display)
        if authority:
            env.update(XAUTHORITY=authority)
        return env


class MutterXwayland(OnItsXServer, WholeRun, OtherOutput, NestedCompositor):
    """GNOME's compositor with its X server for older programs, on two outputs side by side
    in one window. The program is started as in a GNOME session (no platform named) and
    takes that X server; mutter frames its windows, with a close box only."""

    output = Rect(0, 0, 800, 600)
    second = Rect(800, 0, 800, 600)
    screen_size = (1700, 700)
    beneath_size = (500, 400)
    frame_outside = (38, 30)  # its title bar; the shadow
    tools = ("mutter", "dbus-daemon", "Xwayland")
    fuzz = 1

    # Nested, mutter mistakes a window of its own X server for its output window on the
    # outer one when both bear the same number, and leaves it unmanaged: unseen, and deaf
    # to clicks. A client's window numbers follow from its place among a server's clients;
    # the program is the second client of mutter's server, so connections held open on the
    # outer one before mutter connects put mutter far past that place there.
    CLIENTS_BEFORE_MUTTER = 8

    def keep_window_numbers_apart(self):
        for _ in range(self.CLIENTS_BEFORE_MUTTER):
            self.addCleanup(xlib_display.Display(self.x.display).close)

    def start_compositor(self):
        self.start_session_bus()
        self.keep_window_numbers_apart()
        mutter = self.x.spawn("mutter", [*self.compositor_env(), "MUTTER_DEBUG_NUM_DUMMY_MONITORS=2",
                                         "mutter", "--wayland", "--nested", "--wayland-display",
                                         SOCKET])
        self.find_x_server(mutter)

    def close_box(self, box):
        return (box.x + box.width - 18, box.y - 20)

    def check_placement(self, setup):
        # Centred on the first output, with the frame's title bar above the client.
        centre_x, centre_y = self.output.centre
        self.assertLessEqual(abs(setup.centre[0] - centre_x), 2, setup)
        self.assertTrue(centre_y < setup.centre[1] < centre_y + self.frame_outside[0], setup)

    def minimise(self, box):
        self.x.key("super+h")
        return True


class KwinXwayland(OnItsXServer, WholeRun, KwinSession):
    """KWin with its X server, where the program goes when started as in a Plasma session."""

    options = ("--xwayland",)
    tools = (*KwinSession.tools, "Xwayland")
    # The rounded top corners of an X window's frame blend with a shadow that KWin may
    # redraw once the about box's has gone.
    frame_corners = 16

    def start_compositor(self):
        self.find_x_server(super().start_compositor())


class GnomeShell(MutterXwayland):
    """GNOME Shell on mutter's two outputs, its top bar along the first (windows are kept
    below it). There is no session around it: it runs in a mount namespace whose
    /run/systemd is empty (else it takes logind for present and dies), with a system bus
    of the test's own (its quick settings die without one) and a session bus that starts
    dconf only, so no portal mounts anything and no other service of the desktop runs."""

    panel = Rect(0, 0, 800, 32)
    tools = ("gnome-shell", "dbus-daemon", "Xwayland", "unshare")
    ACTIVITIES, CLOCK, SYSTEM_MENU = (50, 15), (400, 15), (775, 15)
    CLOCK_TEXT = (340, 0, 120, 32)  # it ticks
    DCONF_SERVICE = Path("/usr/share/dbus-1/services/ca.desrt.dconf.service")
    # The mount stays inside the shell's own namespace; without systemd's directory there
    # is nothing to hide.
    WITHOUT_SYSTEMD = ("[ ! -d /run/systemd ] || mount -t tmpfs -o mode=0755 tmpfs /run/systemd"
                       ' || exit; exec "$@"')

    @staticmethod
    def missing_rights():
        try:
            made = subprocess.run(["unshare", "-m", "true"], capture_output=True, text=True,
                                  timeout=10)
        except (OSError, subprocess.TimeoutExpired) as error:
            made = subprocess.CompletedProcess([], 1, "", str(error))
        if made.returncode:
            return [f"the right to make a mount namespace (unshare -m: {made.stderr.strip()})"]
        return []

    def session_env(self):
        env = super().session_env()
        env.update(DISPLAY=self.x.display,
                   DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={self.runtime}/system_bus_socket")
        return env

    def start_compositor(self):
        services = self.runtime / "services"
        services.mkdir()
        if self.DCONF_SERVICE.exists():
            shutil.copy(self.DCONF_SERVICE, services)
        for kind, socket, dirs in (("system", "system_bus_socket", ""),
                                   ("session", "bus", f"<servicedir>{services}</servicedir>")):
            config = self.runtime / f"{kind}.conf"
            config.write_text(BUS_CONFIG.format(kind=kind, socket=self.runtime / socket,
                                                services=dirs))
            self.x.spawn(f"{kind}-bus", self.in_session("dbus-daemon", f"--config-file={config}",
                                                        "--nofork", "--nopidfile"))
            self.wait_until((self.runtime / socket).exists, 10, f"the {kind} bus")
        # No lock screen (it needs a display manager), no blanking when idle, and no
        # banners: at its start the shell tells root not to run a session, and that there
        # is no lock screen.
        for schema, key, value in (("org.gnome.desktop.screensaver", "lock-enabled", "false"),
                                   ("org.gnome.desktop.session", "idle-delay", "0"),
                                   ("org.gnome.desktop.notifications", "show-banners", "false")):
            self.session_run("gsettings", "set", schema, key, value)
        self.keep_window_numbers_apart()
        shell = self.x.spawn("gnome-shell", self.in_session(
            "MUTTER_DEBUG_NUM_DUMMY_MONITORS=2", "unshare", "-m", "--propagation", "private",
            "sh", "-c", self.WITHOUT_SYSTEMD, "sh",
            "gnome-shell", "--nested", "--wayland", "--wayland-display", SOCKET))
        log = self.artifacts / "gnome-shell.log"
        self.wait_for_shell(lambda: "GNOME Shell started" in log.read_text(errors="replace"),
                            shell, 30, "gnome-shell")
        self.find_x_server(shell)
        # It starts in the overview; keys go where the pointer is.
        self.x.move_pointer(self.output.width + 10, self.output.height + 10)
        self.x.move_pointer(*self.rest)
        self.wait_until(self.overview_shown, 15, "the overview at the start")
        self.x.key("Escape")
        self.wait_until(lambda: not self.overview_shown(), 5, "the overview closes")

    def in_session(self, *argv):
        return ["env", "-i", *(f"{name}={value}" for name, value in self.session_env().items()),
                *argv]

    def session_run(self, *argv):
        return subprocess.run(self.in_session(*argv), capture_output=True, text=True,
                              check=True, timeout=15).stdout

    def overview_shown(self):
        reply = self.session_run("gdbus", "call", "--session", "--dest", "org.gnome.Shell",
                                 "--object-path", "/org/gnome/Shell", "--method",
                                 "org.freedesktop.DBus.Properties.Get", "org.gnome.Shell",
                                 "OverviewActive")
        return "true" in reply

    def check_panel_covered(self, before, box):
        with self.step("clicks on Activities, the clock and the system menu open nothing"):
            before = self.shot("top bar")
            for point in (self.ACTIVITIES, self.CLOCK, self.SYSTEM_MENU):
                self.slow_click(point)
                self.x.move_pointer(*self.rest)
            time.sleep(1.0)  # a menu opened by one click stays open after the next
            masks = [self.CLOCK_TEXT, self.rest_corner, self.frame_mask(box)]
            self.assertEqual(differing_pixels(before, self.shot("top bar clicked"), masks,
                                              tolerance=self.fuzz), 0)
        with self.step("the keys to another workspace and back leave the dialog in view"):
            for keys in ("super+Page_Down", "super+Page_Up"):
                self.x.key(keys)
                time.sleep(1.0)
                self.assertEqual(self.program_windows(keys), box)

    def check_panel_after(self):
        with self.step("Activities opens the overview again; Escape closes it"):
            self.slow_click(self.ACTIVITIES)
            self.x.move_pointer(*self.rest)
            self.wait_until(self.overview_shown, 5, "the overview opens")
            self.x.key("Escape")
            self.wait_until(lambda: not self.overview_shown(), 5, "the overview closes")


ACTIVITY_MANAGER = next(iter(glob.glob("/usr/lib/*/libexec/kactivitymanagerd")),
                        "kactivitymanagerd")
STATUS = FORMAT_FORM["LblStatus"].rect  # the status line above the progress bar


class Plasma(KwinXwayland):
    """KDE Plasma's Wayland session: KWin with its X server, and the shell with its panel
    along the bottom (launcher at the left, task manager, tray and clock at the right).
    The program is started as in that session and takes the X server."""

    panel = Rect(0, 656, 1000, 44)
    tools = (*KwinXwayland.tools, "plasmashell", "dbus-send", ACTIVITY_MANAGER)
    SESSION = {"WAYLAND_DISPLAY": SOCKET, "QT_QPA_PLATFORM": "wayland",
               "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "KDE",
               "KDE_FULL_SESSION": "true", "KDE_SESSION_VERSION": "5"}
    # Long enough for a popup of the panel to start showing.
    POPUP_S = 1.0

    @property
    def launcher(self):
        return (self.panel.x + self.panel.height // 2, self.panel.y + self.panel.height // 2)

    @property
    def clock(self):
        """Its digits and the date, left of the button that shows the desktop."""
        return Rect(self.panel.x + self.panel.width - 140, self.panel.y, 90, self.panel.height)

    def start_compositor(self):
        super().start_compositor()
        self.wait_until((self.runtime / SOCKET).exists, 15, "the compositor's socket")
        # Without DISPLAY: nothing of the shell lands on the X server beneath.
        shell_env = ["env", "-u", "DISPLAY", *(f"{name}={value}" for name, value
                                               in {**self.session_env(), **self.SESSION}.items())]
        # The shell aborts while no activity manager is on the bus. Started here, not by
        # the bus, it ends with the test.
        activities = self.x.spawn("activities", [*shell_env, ACTIVITY_MANAGER])
        self.wait_for_shell(lambda: "true" in self.bus(
            "dbus-send", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.NameHasOwner", "string:org.kde.ActivityManager").stdout,
            activities, 15, "activities")
        shell = self.x.spawn("plasmashell", [*shell_env, "plasmashell"])
        self.wait_for_shell(lambda: self.bus(
            "dbus-send", "--print-reply", "--dest=org.kde.plasmashell", "/PlasmaShell",
            "org.freedesktop.DBus.Peer.Ping").returncode == 0, shell, 30, "plasmashell")
        # The wallpaper and the panel fade in.
        self.wait_until(lambda: len(self.x.colours(self.x.grab(), self.panel)) > 50, 15,
                        "the panel drawn")
        self.x.settled(self.output, timeout_s=10)

    def bus_options(self):
        """A bus that starts no service of the machine's: the shell would have it start a
        phone link that searches the network, and desktop daemons the panel does without."""
        config = self.runtime / "bus.conf"
        config.write_text(BUS_CONFIG.format(kind="session", socket=self.runtime / "bus",
                                            services=""))
        return [f"--config-file={config}"]

    def bus(self, *argv):
        return self.x.run(*self.compositor_env(), *argv, check=False)

    def check_placement(self, setup):
        self.assertLess(setup.y + setup.height, self.panel.y, f"{setup} reaches the panel")

    def check_panel_covered(self, before, box):
        dialog = self.client_of(box, FORMAT_CLIENT)
        progress = (dialog.x, dialog.y + STATUS.y, dialog.width, dialog.height - STATUS.y)
        clock = astuple(self.clock)
        with self.step("the panel looks as before, but for its task entries"):
            covered = self.shot("panel covered")
            # The window beneath's entry, inactive now, and the program's new one.
            band = Rect(self.panel.x + self.panel.height, self.panel.y,
                        self.panel.width // 2 - self.panel.height, self.panel.height)
            entries = self.changed_box(before, covered, band)
            self.assertIsNotNone(entries, "no entry of the program in the task manager")
            self.assertLess(entries.width, band.width / 2, "the task manager redrawn whole")
            above = (0, 0, self.output.width, self.panel.y)
            self.assertEqual(differing_pixels(before, covered, [above, clock, astuple(entries)],
                                              tolerance=self.fuzz), 0)

        with self.step("clicks on the launcher, a task entry and the clock change nothing"):
            entry = (entries.x + min(entries.width, self.panel.height) // 2, self.panel.centre[1])
            for name, point in (("launcher", self.launcher), ("task entry", entry),
                                ("clock", self.clock.centre)):
                self.click(point)
                time.sleep(self.POPUP_S)
                self.assertLessEqual(differing_pixels(covered, self.shot(f"covered {name}"),
                                                      [progress, clock, self.rest_corner],
                                                      tolerance=self.fuzz),
                                     self.frame_corners, f"a click on the {name}")

    def popup(self, closed, shown):
        """Whether a popup of the panel's size shows (the active window's frame may change
        with it)."""
        box = self.changed_box(closed, shown)
        return box and box.width > 200 and box.height > 200

    def check_panel_after(self):
        clock = astuple(self.clock)
        for name, point in (("launcher", self.launcher), ("clock", self.clock.centre)):
            with self.step(f"a click on the {name} opens it again; Escape closes it"):
                closed = self.shot(f"{name} closed")
                self.click(point)
                self.wait_until(lambda: self.popup(closed, self.shot(f"{name} open")),
                                AT_ONCE_S, f"the {name}'s popup")
                self.x.key("Escape")
                self.wait_until(lambda: differing_pixels(closed, self.shot(f"{name} closed"),
                                                         [clock, self.rest_corner],
                                                         tolerance=self.fuzz)
                                <= self.frame_corners,
                                AT_ONCE_S, f"the {name}'s popup is gone")


class WestonScaled(NestedCompositor):
    """weston with an output of scale 2: the program's windows are drawn at twice the size,
    each pixel doubled, the frame included."""

    output = Rect(0, 0, 1200, 900)
    panel = Rect(0, 0, 1200, 64)  # its clock's text has pixels of the face colour
    screen_size = (1300, 1000)
    tools = ("weston",)

    def start_compositor(self):
        self.x.spawn("weston", [*self.compositor_env(), "weston", "--backend=x11-backend.so",
                                "--use-pixman", "--width=600", "--height=450", "--scale=2",
                                f"--socket={SOCKET}", "--no-config"])

    def test_the_windows_are_drawn_at_twice_the_size(self):
        with self.step("the setup window, twice the size, its text doubled pixel by pixel"):
            program = Program(self.program_argv(), self.program_env(), self.artifacts).start()
            self.addCleanup(program.stop)
            doubled = (SETUP_CLIENT[0] * 2, SETUP_CLIENT[1] * 2)
            setup = self.window_of_size(doubled, "setup", 10)
            self.assertEqual(undoubled_pixels(self.x.grab(setup)), 0)


class LateXServer(NestedCompositor):
    """A Wayland session (weston) whose X server, as one started on demand, answers only
    after 6 s: the program does not wait for it past 5 s, and shows its windows on the
    compositor rather than end."""

    tools = ("weston",)
    LATE_S = 6.0

    def start_compositor(self):
        Weston.start_compositor(self)

    def test_an_x_server_answering_late_leaves_the_compositor(self):
        with self.step("an X server that takes connections and stays silent"):
            late_dir = self.artifacts / "late-x"
            late_dir.mkdir()
            late = XServer(late_dir).start()
            self.addCleanup(late.stop)
            server = late._processes[0]
            os.kill(server.pid, signal.SIGSTOP)
            self.addCleanup(os.kill, server.pid, signal.SIGCONT)
        with self.step("the program in the session shows its setup window on the compositor"):
            env = throwaway_env(self.artifacts / "home")
            env.update(WAYLAND_DISPLAY=str(self.runtime / SOCKET), XDG_SESSION_TYPE="wayland",
                       DISPLAY=late.display)
            started = time.monotonic()
            program = Program(self.program_argv(), env, self.artifacts).start()
            self.addCleanup(program.stop)
            self.window_of_size(SETUP_CLIENT, "setup", self.LATE_S + 4)
            self.log(f"the setup window came after {time.monotonic() - started:.1f} s")
        with self.step("the X server answers at last; the program keeps to the compositor"):
            time.sleep(max(0.0, started + self.LATE_S - time.monotonic()))
            os.kill(server.pid, signal.SIGCONT)
            time.sleep(1.0)
            self.assertTrue(program.running(), program.output())
            self.assertEqual(late.visible_titles(), [])
            self.window_of_size(SETUP_CLIENT, "setup still", AT_ONCE_S)


SWAY_CONFIG = """\
output X11-1 mode 1000x700 position 0 0 bg {background} solid_color
output X11-2 mode 1000x700 position 1000 0 bg {background} solid_color
focus_follows_mouse no
set $mod Mod4
bindsym $mod+Shift+minus move scratchpad
bindsym $mod+Shift+2 move container to workspace number 2
exec sh -c 'printf %s "$DISPLAY" > {display_file}'
"""


class Sway(NestedCompositor):
    """sway, a tiling compositor of the wlroots kind, on two outputs side by side, each a
    window of its own on the X screen; the program started as in a sway session (no
    platform named), with the X server sway starts on the first X client. Its scratchpad
    ($mod+Shift+minus) and a move to another workspace ($mod+Shift+2) take a window out of
    view with no sign an X client can see: while the cover is up that must never leave the
    cover over a screen without the dialog. A tiled window beneath logs clicks: no window of
    the program's may take a tile from it. The program lays the cover over every output,
    the dialog above, out of the reach of sway's window management."""

    output = Rect(0, 0, 1000, 700)
    second = Rect(1000, 0, 1000, 700)
    screen_size = (2000, 720)
    tools = ("sway", "swaymsg", "unshare")
    BACKGROUND = "#3a6ea5"
    # The session's X server, named as in a sway session.
    X_SERVER_NAMED = True
    # sway refuses to run as root: it runs as an ordinary user of a namespace of its own.
    AS_USER = ("unshare", "--user", "--map-user=1000", "--map-group=1000")

    def start_compositor(self):
        display_file = self.runtime / "display"
        config = self.runtime / "sway.conf"
        config.write_text(SWAY_CONFIG.format(background=self.BACKGROUND,
                                             display_file=display_file))
        self.x.spawn("sway", [*self.compositor_env(), "WLR_BACKENDS=x11", "WLR_X11_OUTPUTS=2",
                              "WLR_RENDERER=pixman", "WLR_NO_HARDWARE_CURSORS=1",
                              *self.AS_USER, "sway", "-c", str(config)])
        # sway names its socket itself: the link gives it the name the others are given.
        socket = self.wait_until(lambda: next(self.runtime.glob("wayland-[0-9]"), None), 15,
                                 "sway's socket")
        (self.runtime / SOCKET).symlink_to(socket.name)
        self.sway_display = self.wait_until(
            lambda: display_file.exists() and display_file.read_text(), 15, "sway's X display")
        self.wait_until(lambda: len(self.outputs()) == 2, 15, "two output windows")
        # Both open at the top left; the one above goes to the right of the other.
        self.x.move_window(self.outputs()[-1], self.second.x, 0)

    def outputs(self):
        """The output windows, top one last: the only windows on the screen, unnamed."""
        size = (self.output.width, self.output.height)
        return [window for window in self.x.children()
                if self.x.title(window) is None and self.x.size_of(window) == size]

    def sway(self, *argv):
        """swaymsg's answer, as JSON."""
        socket = next(self.runtime.glob("sway-ipc.*.sock"))
        return json.loads(self.x.run("swaymsg", "-s", str(socket), "-r", *argv).stdout)

    def windows(self):
        """sway's windows, tiled and floating, with their names and boxes."""
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.sway("-t", "get_tree"))
        return found

    def window_box(self, name):
        (window,) = [w for w in self.windows() if w["name"] == name]
        return Rect(*(window["rect"][k] for k in ("x", "y", "width", "height")))

    def program_env(self):
        env = throwaway_env(self.artifacts / "home")
        env.update(WAYLAND_DISPLAY=str(self.runtime / SOCKET), XDG_SESSION_TYPE="wayland")
        if self.X_SERVER_NAMED:
            env.update(DISPLAY=self.sway_display)
        return env

    def check_windows(self, label, beneath=None):
        """No window of the program's in sway's tree but its dialogs; the window beneath,
        if given, keeps its tile."""
        with self.step(f"{label}: no window of the program takes a tile"):
            names = [window["name"] for window in self.windows()]
            self.assertNotIn(COVER_TITLE, names)
            if beneath:
                self.assertEqual(self.window_box("Beneath"), beneath)

    def test_the_cover_never_stays_without_the_dialog(self):
        with self.step("a tiled window beneath that logs clicks"):
            log = self.artifacts / "beneath.log"
            self.wayland_client("beneath", ["stdbuf", "-oL", "weston-eventdemo", "--log-button",
                                            "--title=Beneath"])
            self.wait_until(lambda: "Beneath" in [w["name"] for w in self.windows()], 10,
                            "the window beneath appears")
            time.sleep(0.5)
            beneath = self.window_box("Beneath")

            def presses():
                return log.read_text().count("state: pressed")

            self.click(beneath.centre)
            self.wait_until(lambda: presses() == 1, 2, "the window beneath logs a click")

        with self.step("the setup window appears; Enter presses Install"):
            program, _ = self.start_and_press_install()
            self.window_of_size(FORMAT_CLIENT, "format", COUNTDOWN_S[1] + 2)
            shown = time.monotonic()
        self.check_windows("the format dialog runs", beneath)
        with self.step("the cover takes the clicks on the window beneath"):
            self.click(self.clear_of(self.points_inside(beneath),
                                     self.program_windows("covered")))
            time.sleep(0.5)
            self.assertEqual(presses(), 1)
        with self.step("the dialog's caption, drawn by the program, moves it"):
            box = self.program_windows("before the drag")
            caption = (box.x + 60, box.y + 9)
            self.x.drag(caption, (caption[0] + 150, caption[1] + 100))
            self.x.move_pointer(*self.rest)
            self.assertEqual(self.program_windows("dragged"), box.moved(150, 100))

        hidden_by = (("the scratchpad", "super+shift+minus", "scratchpad show"),
                     ("a workspace move", "super+shift+2",
                      f'[title="{re.escape(FORMAT)}"] '
                      "move container to workspace number 1, focus"))
        for name, keys, undo in hidden_by:
            with self.step(f"{name}: the dialog stays in view, or clicks reach the window beneath"):
                self.x.move_pointer(*self.rest)
                self.x.key(keys)
                time.sleep(1.0)
                before = presses()
                dialog = self.program_windows(name)
                in_view = self.fits(dialog, FORMAT_CLIENT)
                self.click(self.clear_of(self.points_inside(beneath), *[dialog] * in_view))
                if not in_view:
                    self.wait_until(lambda: presses() > before, 2,
                                    "the dialog is out of view, and a click on the window "
                                    "beneath reaches nothing")
                self.log(f"after {name} the dialog is {'in' if in_view else 'out of'} view")
            self.check_windows(f"after {name}")
            moved = self.window_box("Beneath")
            if self.second.contains(*moved.centre):
                with self.step("the window beneath, on the other output now: the cover takes "
                               "its clicks there too"):
                    before = presses()
                    self.click(moved.centre)
                    time.sleep(0.5)
                    self.assertEqual(presses(), before)
            with self.step(f"the dialog back from {name}, and the window beneath in its tile"):
                if not in_view:
                    self.sway(undo)
                # The keys act on the window sway gives the keyboard: the one beneath, where
                # the dialog lies above sway's windows.
                self.sway('[title="Beneath"] move container to workspace number 1, '
                          "floating disable")
                self.window_of_size(FORMAT_CLIENT, f"back from {name}", AT_ONCE_S)
                self.wait_until(lambda: self.window_box("Beneath") == beneath, AT_ONCE_S,
                                "the window beneath back in its tile")
            self.assertTrue(program.running())

        with self.step("Close, once the dialog accepts it, ends the run; then clicks reach the "
                       "window beneath again"):
            def press_close():
                dialog = self.window_of_size(FORMAT_CLIENT, "closing", AT_ONCE_S)
                self.click((dialog.x + FORMAT_BUTTON2[0], dialog.y + FORMAT_BUTTON2[1]))
            close_once_accepted(
                press_close, lambda: not self.fits(self.program_windows("closing"), FORMAT_CLIENT),
                shown + FORMAT_REFUSES_S[1] - time.monotonic(), "the dialog")
            setup = self.window_of_size(SETUP_CLIENT, "setup again", AT_ONCE_S)
            before = presses()
            self.click(self.clear_of(self.points_inside(beneath), setup))
            self.wait_until(lambda: presses() > before, 2, "the window beneath logs the click")


class SwayWayland(Sway):
    """sway, with the program told to use Wayland: no X server named."""

    X_SERVER_NAMED = False


COMPOSITORS = {"weston": Weston, "mutter": Mutter, "mutter-xwayland": MutterXwayland,
               "kwin": Kwin, "kwin-xwayland": KwinXwayland, "kwin-two-outputs": KwinTwoOutputs,
               "gnome-shell": GnomeShell, "plasma": Plasma, "sway": Sway, "sway-wayland": SwayWayland, "late-x-server": LateXServer,
               "weston-scaled": WestonScaled}


def missing_tools(case):
    missing = [tool for tool in (*case.tools, "weston-eventdemo", "stdbuf")
               if shutil.which(tool) is None]
    return missing or case.missing_rights()


if __name__ == "__main__":
    case = COMPOSITORS[sys.argv.pop(1)]
    missing = missing_tools(case)
    if missing:
        print("skipped, missing: " + ", ".join(missing))
        sys.exit(SKIPPED)
    result = unittest.main(defaultTest=case.__name__, exit=False).result
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0 if result.wasSuccessful() else 1)
