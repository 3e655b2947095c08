"""The one Linux file as a prankster carries it to a machine with nothing installed: what it
needs from the system (readelf), and the whole prank run from it inside a minimal Debian 12
root that holds only the packages of those libraries, against an X server and a Wayland
compositor of the host, driven from outside as in the end-to-end and cover tests.

Usage: test_one_file.py CLASS [unittest options]. JESTRO names the one file. Exits 77
(skipped) where the machine cannot make the root (not root, no debootstrap, no archive)."""

import os
import re
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path[:0] = [str(HERE.parent / "e2e"), str(HERE.parent / "cover")]

import debian_root  # noqa: E402
from harness.cover import CoverChecks  # noqa: E402
from harness.jestro import MAIN_FORM, SETUP_BUTTON2  # noqa: E402
from harness.whole_run import AT_ONCE_S  # noqa: E402
from harness.whole_run import WholeRun  # noqa: E402
from test_cover_wayland import Weston  # noqa: E402
from test_format_dialog import FormatDialogScenario  # noqa: E402

SKIPPED = 77
IN_ROOT = HERE / "in-root"
ROOTS = Path(os.environ.get("JESTRO_ONE_FILE_ROOTS", "/tmp/jestro-one-file-roots"))
ALLOWED = re.compile(r"(libc\.so\.6|libm\.so\.6|ld-linux-x86-64\.so\.2|"
                     r"libxcb(-[a-z0-9]+)?\.so\.\d+|libxkbcommon(-x11)?\.so\.0|"
                     r"libwayland-client\.so\.0)")
# Without one of these a desktop of that kind could not run it.
REQUIRED = ("libxcb.so.1", "libxkbcommon.so.0", "libxkbcommon-x11.so.0", "libwayland-client.so.0")
MOST_BYTES = 1_000_000


def one_file():
    binary = os.environ.get("JESTRO")
    if not binary:
        raise RuntimeError("JESTRO must name the one file (ctest sets it)")
    return binary


class Libraries(unittest.TestCase):
    def test_needs_only_libc_libm_xcb_xkbcommon_and_wayland_client(self):
        needed = debian_root.needed_libraries(one_file())
        print("needs " + " ".join(needed))
        others = [soname for soname in needed if not ALLOWED.fullmatch(soname)]
        self.assertEqual(others, [], "libraries beyond the C library, xcb, xkbcommon and "
                                     "Wayland's client: no toolkit, fontconfig, freetype or "
                                     "C++ runtime")
        self.assertEqual([soname for soname in REQUIRED if soname not in needed], [])

    def test_stripped_and_at_most_one_megabyte(self):
        sections = subprocess.run(["readelf", "-S", one_file()], capture_output=True, text=True,
                                  check=True).stdout
        self.assertNotIn(".symtab", sections, "not stripped")
        size = os.path.getsize(one_file())
        print(f"{size} bytes")
        self.assertLessEqual(size, MOST_BYTES)


class InDebianRoot:
    """The program started inside the cached root (tests/onefile/in-root); the display's
    sockets and the test's directories are shared into it."""

    def setUp(self):
        self.root, packages = debian_root.prepared(ROOTS, one_file())
        print(f"the root holds minbase and {' '.join(packages)}", flush=True)
        super().setUp()

    def in_root(self, *argv):
        return [str(IN_ROOT), str(self.root), *map(str, argv)]


class X11(InDebianRoot, FormatDialogScenario, CoverChecks, WholeRun):
    """The format dialog's whole run on a bare X server: Install, the warning, the dialog
    after the countdown over the cover, the bar, Close, the closing message, Close, exit 0."""

    window_manager = False

    def jestro(self, prefix=(), **start):
        return super().jestro(prefix=self.in_root(*prefix), **start)

    def system_volume_size(self):
        """The root's own: the program sees nothing of the host's volume."""
        blocks, size = subprocess.run(self.in_root(shutil.which("stat"), "-f", "-c", "%b %S", "/"),
                                      capture_output=True, text=True, check=True).stdout.split()
        return f"{int(blocks) * int(size) // 1024 // 1024} Mb"


class Wayland(InDebianRoot, Weston):
    """Weston's whole run, the program told to use Wayland (no DISPLAY): the setup window,
    Install, the dialog above a cover that swallows clicks, Close once it accepts, the
    closing message, the about box, and the window beneath reached again."""

    def setUp(self):
        missing = [tool for tool in (*self.tools, "weston-eventdemo", "stdbuf")
                   if shutil.which(tool) is None]
        if missing:
            raise unittest.SkipTest("missing: " + " ".join(missing))
        super().setUp()

    def program_argv(self):
        return self.in_root(one_file())

    def start_and_press_install(self):
        self.program, setup = super().start_and_press_install()
        return self.program, setup

    def window_of_size(self, size, label, timeout_s):
        window = super().window_of_size(size, label, timeout_s)
        if size == MAIN_FORM.size:
            self.setup = window
        return window

    def test_the_dialog_stays_above_a_cover_that_shows_the_desktop(self):
        super().test_the_dialog_stays_above_a_cover_that_shows_the_desktop()
        # The window beneath has come up over the setup window's left part: Close, on the
        # right, is where the setup window was last seen whole.
        with self.step("Close ends the process with exit code 0"):
            self.click((self.setup.x + SETUP_BUTTON2[0], self.setup.y + SETUP_BUTTON2[1]))
            self.assertEqual(self.program.wait(AT_ONCE_S), 0)


if __name__ == "__main__":
    case = sys.argv.pop(1)
    result = unittest.main(defaultTest=case, exit=False).result
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0 if result.wasSuccessful() else 1)
