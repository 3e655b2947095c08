"""A private desktop: Xvfb with a window manager and a compositor as people run them, each in
a home and on a session bus of its own, so nothing of the machine's desktop is read or
changed. The tests, the benchmarks, the screenshots and the Wine session all start theirs
here (tests/e2e/xdesktop is the entry point for a shell)."""

import os
import re
import time
from pathlib import Path

from .program import throwaway_env
from .x11 import SCREEN_HEIGHT, SCREEN_WIDTH, Rect, XServer

HERE = Path(__file__).resolve().parent.parent
# The window managers a test class can name; "openbox" is the one the tests mostly use,
# set up by tests/e2e/openbox-rc.xml.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--config-file", str(HERE / "openbox-rc.xml")],
    "openbox-debian": ["openbox"],  # Debian's own settings: four desktops, Alt+Space menu
    "xfwm4": ["xfwm4", "--compositor=off"],
    "kwin_x11": ["kwin_x11"],
    "metacity": ["metacity"],
    "icewm": ["icewm"],
}
COMPOSITORS = ("xcompmgr", "picom")
PROBE_COLOUR = "#ff00ff"
POLL_S = 0.05


def wait_until(predicate, timeout_s, what, failure=RuntimeError):
    """The first truthy value of predicate(), polled until `timeout_s` has passed."""
    deadline = time.monotonic() + timeout_s
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise failure(f"not within {timeout_s} s: {what}")
        time.sleep(POLL_S)


def start_window_manager(x, name, home: Path, wait=wait_until):
    """Starts the window manager `name` (a key of WINDOW_MANAGERS) on `x` and returns once it
    frames new windows."""
    env = throwaway_env(home, x.display)
    log = x.log_dir / f"{name}-dbus.log"
    # An abstract socket: no file, and no path too long for a socket's name.
    x.spawn(f"{name}-dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                             f"--address=unix:abstract=jestro-e2e-{os.getpid()}-{x.display[1:]}",
                             "--print-address"])
    address = wait(lambda: re.search(r"^unix:\S+", log.read_text()), 10,
                   "the session bus listens")
    env.update(DBUS_SESSION_BUS_ADDRESS=address.group(0), NO_AT_BRIDGE="1")
    manager = x.spawn(name, ["env", "-i", *(f"{k}={v}" for k, v in env.items()),
                             *WINDOW_MANAGERS[name]])
    wait(lambda: manager.poll() is not None or x.window_manager_running(), 20,
         f"{name} manages the screen")
    if manager.poll() is not None:
        raise RuntimeError(f"{name} exited; see {x.log_dir / (name + '.log')}")
    # It announces itself before it takes windows, and a window mapped in between may
    # go unseen: one of ours is mapped until it gets its frame.
    probe = x.probe_window(PROBE_COLOUR, managed=True)
    wait(lambda: probe.framed() or probe.remap(), 10, f"{name} frames a new window")
    probe.destroy()
    return manager


def start_compositor(x, name, wait=wait_until):
    """Starts the compositing manager `name` and returns once it paints."""
    compositor = x.spawn(name, [name])
    wait(lambda: compositor.poll() is not None or x.composited(), 10, f"{name} takes the screen")
    if compositor.poll() is not None:
        raise RuntimeError(f"{name} exited at once")
    # The server leaves the root black; a compositor paints a root without a picture grey,
    # some only once a window gives it damage to repaint.
    probe = x.probe_window(PROBE_COLOUR)
    wait(lambda: x.grab(Rect(0, 0, 4, 4)).getextrema() != ((0, 0), (0, 0), (0, 0)), 10,
         f"{name} paints the root")
    probe.destroy()
    whole = Rect(0, 0, probe.rect.width, probe.rect.height)
    wait(lambda: PROBE_COLOUR not in XServer.colours(x.grab(probe.rect), whole), 10,
         f"{name} paints a window's going")
    return compositor


def private_desktop(log_dir: Path, window_manager=None, compositor=None,
                    size=(SCREEN_WIDTH, SCREEN_HEIGHT), more_screens=()):
    """A started XServer with the window manager and the compositor, if named, running on
    it; stop() ends them all."""
    x = XServer(log_dir, size, more_screens).start()
    try:
        x.move_pointer(0, 0)
        if window_manager:
            start_window_manager(x, window_manager, log_dir / f"{window_manager}-home")
        if compositor:
            start_compositor(x, compositor)
    except BaseException:
        x.stop()
        raise
    return x
