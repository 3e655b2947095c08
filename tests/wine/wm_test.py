"""The shipped Jestro.exe under Wine, in a fresh prefix, under each window manager people
run and under none: the end-to-end cases of the Linux program, run on the Windows program
through the same harness (harness/wine.py starts it)."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))

from harness.wine import WineCase  # noqa: E402
from test_storms_wm import StormOpenbox, StormXfwm4, StormIceWM  # noqa: E402
from test_window_managers import (WmIceWM, WmKWin, WmMetacity, WmNone,  # noqa: E402
                                  WmOpenboxDebian, WmXfwm4)


class WineWmNone(WineCase, WmNone):
    pass


class WineWmOpenbox(WineCase, WmOpenboxDebian):
    pass


class WineWmXfwm4(WineCase, WmXfwm4):
    pass


class WineWmIceWM(WineCase, WmIceWM):
    pass


class WineWmMetacity(WineCase, WmMetacity):
    pass


class WineWmKWin(WineCase, WmKWin):
    pass


class WineStormOpenbox(WineCase, StormOpenbox):
    pass


class WineStormXfwm4(WineCase, StormXfwm4):
    pass


class WineStormIceWM(WineCase, StormIceWM):
    pass


if __name__ == "__main__":
    unittest.main()
