"""Tools such as wmctrl and xdotool send their requests to the window manager as client
messages to the root, where everyone watching the root's substructure receives them. While
the cover watches the root they reach the cover, which must not complain about each on
stderr: a run with them prints nothing, as a normal run does."""

import os
import time
import unittest

from covered import SETTLED_S, CoveredRun

# No window manager runs, so no one acts on them: each only reaches the root's listeners.
MESSAGES = [
    ("_NET_CLOSE_WINDOW", ["wmctrl", "-i", "-c", "{window}"]),
    ("WM_CHANGE_STATE", ["xdotool", "windowminimize", "{window}"]),
    ("_NET_WM_STATE", ["wmctrl", "-i", "-r", "{window}", "-b", "add,shaded"]),
    ("_NET_ACTIVE_WINDOW", ["wmctrl", "-i", "-a", "{window}"]),
    ("_NET_WM_DESKTOP", ["wmctrl", "-i", "-r", "{window}", "-t", "1"]),
]


class NoWindowManager(CoveredRun):
    def test_window_manager_messages_to_the_root_leave_the_program_silent(self):
        with self.step("Install pressed; the format dialog runs over the cover"):
            # Else the leak checker lists the suppressions it used when the program ends.
            quiet = f"{os.environ.get('LSAN_OPTIONS', '')}:print_suppressions=0".lstrip(":")
            self.jestro(extra_env={"LSAN_OPTIONS": quiet})
            dialog, shown = self.reach_format_dialog()

        for name, argv in MESSAGES:
            with self.step(f"{name} sent to the root for the dialog"):
                self.x.run(*(arg.format(window=dialog) for arg in argv))
                time.sleep(SETTLED_S)
                self.assertEqual(self.program.output()[1], "")

        with self.step("the run goes on and ends as always, with nothing printed"):
            self.close(self.finish(shown))
            self.assertEqual(self.program.output(), ("", ""))


if __name__ == "__main__":
    unittest.main()
