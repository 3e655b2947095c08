"""Test case base: its own X server per test, named steps, waits with timeouts, and a
screenshot kept under the build directory when a step fails."""

import contextlib
import os
import re
import shutil
import time
import unittest
from pathlib import Path

from .program import throwaway_env
from .x11 import SCREEN_HEIGHT, SCREEN_WIDTH, Rect, XServer

HERE = Path(__file__).resolve().parent.parent
ARTIFACTS = Path(os.environ.get("JESTRO_E2E_ARTIFACTS", "/tmp/jestro-e2e"))
POLL_S = 0.05
# The window managers a test class can name, as people run them; "openbox" is the one
# the tests mostly use (`window_manager = True`), set up by tests/e2e/openbox-rc.xml.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--config-file", str(HERE / "openbox-rc.xml")],
    "openbox-debian": ["openbox"],  # Debian's own settings: four desktops, Alt+Space menu
    "xfwm4": ["xfwm4", "--compositor=off"],
    "kwin_x11": ["kwin_x11"],
    "metacity": ["metacity"],
    "icewm": ["icewm"],
}
SETTLE_S = 5
PROBE_COLOUR = "#ff00ff"


class XTestCase(unittest.TestCase):
    window_manager = False  # True: openbox, with tests/e2e/openbox-rc.xml; or a name above
    compositor = None  # "xcompmgr" or "picom"
    screen_size = (SCREEN_WIDTH, SCREEN_HEIGHT)
    more_screens = ()  # sizes of further X screens, without Xinerama

    def setUp(self):
        name = re.sub(r"[^\w.-]+", "_", self.id().split(".", 1)[-1])
        self.artifacts = ARTIFACTS / name
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self.artifacts.mkdir(parents=True)
        self._t0 = time.monotonic()
        self._shots = 0
        with self.step("start Xvfb"):
            self.x = XServer(self.artifacts, self.screen_size, self.more_screens).start()
            self.addCleanup(self.x.stop)
            self.x.move_pointer(0, 0)
        self.before_window_manager()
        if self.window_manager:
            name = self.window_manager_name()
            with self.step(f"start {name}"):
                self._start_window_manager(name)
        if self.compositor:
            with self.step(f"start {self.compositor}"):
                compositor = self.x.spawn(self.compositor, [self.compositor])
                self.wait_until(lambda: compositor.poll() is not None or self.x.composited(),
                                10, f"{self.compositor} takes the screen")
                self.assertIsNone(compositor.poll(), f"{self.compositor} exited at once")
                # The server leaves the root black; a compositor paints a root without a
                # picture grey, some only once a window gives it damage to repaint.
                probe = self.x.probe_window(PROBE_COLOUR)
                self.wait_until(self._root_painted, 10, f"{self.compositor} paints the root")
                probe.destroy()
                self.wait_until(lambda: PROBE_COLOUR not in self._probe_colours(probe), 10,
                                f"{self.compositor} paints a window's going")

    def before_window_manager(self):
        """What a test sets up on the X server before a window manager reads it (monitors)."""

    def window_manager_name(self):
        return "openbox" if self.window_manager is True else self.window_manager

    def _start_window_manager(self, name):
        """In a home of its own, with a session bus of its own (some want one), so nothing
        of the machine's desktop is read or changed."""
        env = throwaway_env(self.artifacts / f"{name}-home", self.x.display)
        log = self.artifacts / f"{name}-dbus.log"
        # An abstract socket: no file, and no path too long for a socket's name.
        self.x.spawn(f"{name}-dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                      f"--address=unix:abstract=jestro-e2e-{os.getpid()}",
                                      "--print-address"])
        address = self.wait_until(lambda: re.search(r"^unix:\S+", log.read_text(), re.M), 10,
                                  "the session bus listens")
        env.update(DBUS_SESSION_BUS_ADDRESS=address.group(0), NO_AT_BRIDGE="1")
        manager = self.x.spawn(name, ["env", "-i", *(f"{k}={v}" for k, v in env.items()),
                                      *WINDOW_MANAGERS[name]])
        self.wait_until(lambda: manager.poll() is not None or self._window_manager_ready(), 20,
                        f"{name} manages the screen")
        self.assertIsNone(manager.poll(), f"{name} exited; see {name}.log")
        # It announces itself before it takes windows, and a window mapped in between may
        # go unseen: one of ours is mapped until it gets its frame.
        probe = self.x.probe_window(PROBE_COLOUR, managed=True)
        self.wait_until(lambda: probe.framed() or probe.remap(), 10, f"{name} frames a new window")
        probe.destroy()

    def _window_manager_ready(self):
        return self.x.window_manager_running()

    def _root_painted(self):
        return self.x.grab(Rect(0, 0, 4, 4)).getextrema() != ((0, 0), (0, 0), (0, 0))

    def _probe_colours(self, probe):
        whole = probe.rect.moved(-probe.rect.x, -probe.rect.y)
        return set(XServer.colours(self.x.grab(probe.rect), whole))

    def log(self, message):
        print(f"[{time.monotonic() - self._t0:7.2f} s] {message}", flush=True)

    @contextlib.contextmanager
    def step(self, description):
        """Names what the test does now; a failure inside says which step it was and keeps
        a screenshot of the whole screen."""
        self.log(description)
        try:
            yield
        except unittest.SkipTest:
            raise
        except Exception as error:
            shot = self.screenshot("failed")
            raise AssertionError(f"step failed: {description}\n  {error}\n"
                                 f"  screenshot: {shot}") from error

    def screenshot(self, label):
        self._shots += 1
        slug = re.sub(r"[^\w-]+", "_", label)
        path = self.artifacts / f"{self._shots:02d}-{slug}.png"
        try:
            return self.x.screenshot(path)
        except Exception as error:  # the X server may be the thing that failed
            return f"(none: {error})"

    def settled_screenshot(self, label, timeout_s=SETTLE_S):
        """A screenshot once the screen has stopped changing (a compositor fades windows
        in and out over several frames). After `timeout_s` the last look is kept as it
        is, for the comparison that follows to fail on."""
        self._shots += 1
        slug = re.sub(r"[^\w-]+", "_", label)
        path = self.artifacts / f"{self._shots:02d}-{slug}.png"
        self.x.settled(timeout_s=timeout_s).save(path)
        return path

    def wait_until(self, predicate, timeout_s, what):
        """The first truthy value of predicate(), polled until `timeout_s` has passed."""
        deadline = time.monotonic() + timeout_s
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() >= deadline:
                raise AssertionError(f"not within {timeout_s} s: {what}")
            time.sleep(POLL_S)
