"""What a window manager has done to a window (iconified, rolled up, on another desktop,
focused or not), the pager's requests that do it, and a watch on the promise that the
screen cover never stands without the format dialog in view."""

import threading
import time

from .jestro import COVER_TITLE, FORMAT
from .x11 import XServer

# The cover up and the dialog out of view for longer than this looks like a frozen screen.
IN_VIEW_WITHIN_S = 0.5
ICONIC_STATE = 3  # WM_STATE's state, as ICCCM numbers it
ALL_DESKTOPS = 0xFFFFFFFF


class WindowState:
    def __init__(self, x, window):
        state = x.cardinal(window, "WM_STATE")
        self.viewable = x.is_viewable(window)
        self.iconic = state == ICONIC_STATE
        self.managed = state is not None  # by a window manager, in any state
        prefix = "_NET_WM_STATE_"
        self.states = {name[len(prefix):] for name in x.net_wm_state(window)
                       if name.startswith(prefix)}
        self.desktop = x.cardinal(window, "_NET_WM_DESKTOP")
        self.current = x.cardinal(x.root.id, "_NET_CURRENT_DESKTOP")
        self.focused = x.focused_client() == window

    @property
    def in_view(self):
        elsewhere = (self.desktop is not None and self.current is not None
                     and self.desktop not in (self.current, ALL_DESKTOPS))
        return (self.viewable and not self.iconic and not elsewhere
                and not {"HIDDEN", "SHADED"} & self.states)

    def __repr__(self):
        return (f"viewable={self.viewable} iconic={self.iconic} states={sorted(self.states)} "
                f"desktop={self.desktop} current={self.current} focused={self.focused}")


def desktops(x):
    return x.cardinal(x.root.id, "_NET_NUMBER_OF_DESKTOPS") or 0


def placed(x, window):
    """The window stays where it is: a window manager has done placing it."""
    before = x.client_rect(window)
    time.sleep(0.2)
    return x.client_rect(window) == before


def cover_viewable(x):
    """Whether the cover is up: a child of the root, or framed by a window manager (as
    Wine's windows are)."""
    return bool(x.visible_windows(COVER_TITLE))


class InViewWatch:
    """Samples, until stopped, whether the cover is up while the format dialog is out of
    view, and keeps the longest such stretch."""

    def __init__(self, x, period_s=0.05):
        # A connection of its own: one X connection serves one thread only.
        self.x = XServer.attached(x.display)
        self.period_s = period_s
        self.longest_s = 0.0
        self.worst_at = None
        self.samples = 0
        self.cover_seen = False
        self._dialog = None
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self._stop.set()
        self._thread.join(10)
        self.x.stop()

    def dialog_window(self, x=None):
        """The format dialog, once there is one. Another thread passes its own connection:
        the watch's own serves the watch's thread only."""
        if self._dialog is None:
            found = (x or self.x).windows_titled(FORMAT)
            self._dialog = found[0] if found else None
        return self._dialog

    def _run(self):
        since = None
        while not self._stop.is_set():
            now = time.monotonic()
            try:
                cover = cover_viewable(self.x)
                dialog = self.dialog_window() if cover else None
                bad = cover and not (dialog and self.x.is_viewable(dialog))
            except Exception:  # the server is going away with the test
                return
            self.samples += 1
            self.cover_seen |= cover
            if bad:
                since = now if since is None else since
                if now - since > self.longest_s:
                    self.longest_s, self.worst_at = now - since, since
            else:
                since = None
            self._stop.wait(self.period_s)


class Pager:
    """The requests a taskbar, a pager or the window manager's own menu makes."""

    def __init__(self, x):
        self.x = x

    def iconify(self, window):
        self.x.run("xdotool", "windowminimize", str(window))

    def roll_up(self, window):
        self.change_state(window, "add,shaded")

    def change_state(self, window, change):
        """A _NET_WM_STATE change such as "add,below" or "remove,above"."""
        self.x.run("wmctrl", "-i", "-r", str(window), "-b", change)

    def send_to_desktop(self, window, desktop):
        self.x.run("wmctrl", "-i", "-r", str(window), "-t", str(desktop))

    def switch_to_desktop(self, desktop):
        self.x.run("wmctrl", "-s", str(desktop))

    def close(self, window):
        self.x.run("wmctrl", "-i", "-c", str(window))
