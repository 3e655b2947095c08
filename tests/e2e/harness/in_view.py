"""What a window manager has done to a window (iconified, rolled up, on another desktop,
focused or not), the pager's requests that do it, and a watch on the promise that the
screen cover never stands without the format dialog in view."""

import re
import threading
import time

from .x11 import XServer

COVER_TITLE = "FrmTrans"
# The cover up and the dialog out of view for longer than this looks like a frozen screen.
IN_VIEW_WITHIN_S = 0.5


class WindowState:
    def __init__(self, x, window):
        out = x.run("xprop", "-id", str(window), "WM_STATE", "_NET_WM_STATE", "_NET_WM_DESKTOP",
                    check=False).stdout
        root = x.run("xprop", "-root", "_NET_CURRENT_DESKTOP", check=False).stdout
        self.viewable = x.is_viewable(window)
        self.iconic = "window state: Iconic" in out
        self.managed = "window state:" in out  # by a window manager, in any state
        self.states = set(re.findall(r"_NET_WM_STATE_(\w+)", out.partition("_NET_WM_STATE(")[2]
                                     .partition("\n")[0]))
        desktop = re.search(r"_NET_WM_DESKTOP\(CARDINAL\) = (\d+)", out)
        current = re.search(r"= (\d+)", root)
        self.desktop = int(desktop.group(1)) if desktop else None
        self.current = int(current.group(1)) if current else None
        focus = x.run("xdotool", "getwindowfocus", check=False).stdout.split()
        self.focused = focus == [str(window)]

    @property
    def in_view(self):
        elsewhere = (self.desktop is not None and self.current is not None
                     and self.desktop not in (self.current, 0xFFFFFFFF))
        return (self.viewable and not self.iconic and not elsewhere
                and not {"HIDDEN", "SHADED"} & self.states)

    def __repr__(self):
        return (f"viewable={self.viewable} iconic={self.iconic} states={sorted(self.states)} "
                f"desktop={self.desktop} current={self.current} focused={self.focused}")


def desktops(x):
    out = x.run("xprop", "-root", "_NET_NUMBER_OF_DESKTOPS", check=False).stdout
    found = re.search(r"= (\d+)", out)
    return int(found.group(1)) if found else 0


def placed(x, window):
    """The window stays where it is: a window manager has done placing it."""
    before = x.client_rect(window)
    time.sleep(0.2)
    return x.client_rect(window) == before


def cover_viewable(x):
    out = x.run("xwininfo", "-name", COVER_TITLE, check=False).stdout
    return "Map State: IsViewable" in out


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

    def dialog_window(self):
        if self._dialog is None:
            found = self.x.run("xdotool", "search", "--name", r"^Format - \[C:\]$",
                               check=False).stdout.split()
            self._dialog = int(found[0]) if found else None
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
        self.x.run("wmctrl", "-i", "-r", str(window), "-b", "add,shaded")

    def send_to_desktop(self, window, desktop):
        self.x.run("wmctrl", "-i", "-r", str(window), "-t", str(desktop))

    def switch_to_desktop(self, desktop):
        self.x.run("wmctrl", "-s", str(desktop))

    def close(self, window):
        self.x.run("wmctrl", "-i", "-c", str(window))
