"""The program's one taskbar entry, as on the classic desktop: "Format" with the heart, for
the application itself, kept iconified, while every form skips the taskbar and none asks
for attention (a taskbar lists such a window anyway). Activated as a taskbar does it while
another program's window has the focus, the entry activates the form in front, the format
dialog while it runs, and stays on the taskbar; the dialog minimised and given back does not
show there either."""

import time
import unittest

from harness.cover import BENEATH, ClickLog
from harness.in_view import Pager, WindowState, placed
from harness.jestro import FORMAT, SETUP, JestroCase
from harness.whole_run import AT_ONCE_S, WATCH_S

SOON_S = 10  # a busy machine's "at once"


class Taskbar(JestroCase):
    def listed(self):
        """The program's windows a taskbar lists."""
        ours = set(self.x.windows_of(self.program.pid))
        listed = []
        for window in self.x.property(self.x.root.id, "_NET_CLIENT_LIST") or ():
            states = WindowState(self.x, window).states
            if window in ours and ("SKIP_TASKBAR" not in states or "DEMANDS_ATTENTION" in states):
                listed.append(window)
        return listed

    def only_listed(self):
        listed = self.listed()
        return listed[0] if len(listed) == 1 else None

    def check_one_entry(self):
        with self.step('one entry, "Format" with the heart, iconified'):
            entry = self.wait_until(self.only_listed, SOON_S, "one window listed")
            self.assertEqual(self.x.title(entry), "Format")
            width, height, *pixels = self.x.property(entry, "_NET_WM_ICON") or (0, 0)
            self.assertGreater(width * height, 0, "no icon")
            self.assertTrue(WindowState(self.x, entry).iconic, WindowState(self.x, entry))
            return entry

    def check_activating_it_activates(self, entry, front, title):
        with self.step("another program's window activated"):
            self.x.run("xdotool", "windowactivate", str(self.other.window), check=False)
            self.wait_until(lambda: self.x.focused_client() == self.other.window, SOON_S,
                            f"{self.other.title} focused")
        with self.step(f"the entry activated: {title} has the focus, the entry stays iconified"):
            self.x.run("xdotool", "windowactivate", str(entry), check=False)
            self.wait_until(lambda: self.x.focused_client() == front, SOON_S,
                            f"{title} focused: {WindowState(self.x, front)}")
            self.wait_until(lambda: WindowState(self.x, entry).iconic, SOON_S,
                            f"the entry iconified: {WindowState(self.x, entry)}")
            self.assertEqual(self.listed(), [entry])

    def test_one_entry_for_the_application_that_activates_the_form_in_front(self):
        self.other = ClickLog(self, "Other", BENEATH, "3a8fd0")
        self.jestro()
        setup = self.window(SETUP)
        self.wait_until(lambda: placed(self.x, setup), SOON_S, "placed")
        entry = self.check_one_entry()
        self.check_activating_it_activates(entry, setup, SETUP)
        dialog = self.install_to_the_format_dialog()
        self.wait_until(lambda: self.x.focused_client() == dialog, AT_ONCE_S, "the dialog focused")
        self.assertEqual(self.check_one_entry(), entry)
        self.check_activating_it_activates(entry, dialog, FORMAT)
        with self.step("the dialog minimised comes back, and the entry is still the only one"):
            Pager(self.x).iconify(dialog)
            time.sleep(WATCH_S)  # what the window manager and the program do meanwhile
            self.wait_until(lambda: WindowState(self.x, dialog).in_view, SOON_S,
                            f"the dialog back: {WindowState(self.x, dialog)}")
            self.assertEqual(self.listed(), [entry])


class TaskbarOpenbox(Taskbar):
    window_manager = "openbox-debian"


class TaskbarXfwm4(Taskbar):
    window_manager = "xfwm4"


class TaskbarKWin(Taskbar):
    window_manager = "kwin_x11"


class TaskbarMetacity(Taskbar):
    window_manager = "metacity"


class TaskbarIceWM(Taskbar):
    window_manager = "icewm"


del Taskbar  # only its settings run

if __name__ == "__main__":
    unittest.main()
