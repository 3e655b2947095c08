"""The manual page held against the program: each reason the page gives for exit status 1
is brought about here, in each way this test knows, and the real program must end with exit
code 1 and the very line the page shows. A reason documented without a case here, or a case
the page leaves out, fails the test."""

import os
import re
import subprocess
import unittest

from harness.fake_x import display_without_extensions
from harness.jestro import SETUP, JestroCase
from harness.program import throwaway_env
from harness.x11 import XServer
from test_environment import SILENCE_GIVEN_UP_WITHIN_S, free_abstract_x_display, silent_listener
from test_faults import quiet_sanitizer_env

ENDS_WITHIN_S = 10


def documented_failures(page):
    """The lines of standard error that the page's EXIT STATUS lists under 1, as man
    shows them."""
    shown = subprocess.run(["man", "-l", page], env={**os.environ, "MANWIDTH": "200"},
                           capture_output=True, text=True, check=True).stdout
    section = re.search(r"^EXIT STATUS\n(.*?)^\S", shown, re.M | re.S)
    assert section, "the page has no EXIT STATUS"
    status_1 = re.search(r"^ +1 +.*", section.group(1), re.M | re.S)
    assert status_1, "EXIT STATUS says nothing of 1"
    return [line.strip() for line in status_1.group(0).splitlines()
            if line.strip().startswith("jestro: ")]


class ManualPage(JestroCase):
    def run_alone(self, env, timeout_s=ENDS_WITHIN_S):
        """Exit code and stderr lines of a program started outside the test's X server."""
        env.update(quiet_sanitizer_env())
        result = subprocess.run([os.environ["JESTRO"]], env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=timeout_s)
        return result.returncode, result.stderr.splitlines()

    def home(self, mode=0o700):
        home = self.artifacts / "home"
        home.mkdir(parents=True, exist_ok=True)
        home.chmod(mode)
        return home

    def no_display(self):
        return self.run_alone(throwaway_env(self.home()))

    def silent_display(self):
        number = free_abstract_x_display()
        with silent_listener(f"\0/tmp/.X11-unix/X{number}"):
            return self.run_alone(throwaway_env(self.home(), f":{number}"),
                                  SILENCE_GIVEN_UP_WITHIN_S)

    def no_display_in_a_wayland_session(self):
        env = throwaway_env(self.home())
        env.update(XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY="wayland-none")
        return self.run_alone(env)

    def no_such_screen(self):
        return self.run_alone(throwaway_env(self.home(), f"{self.x.display}.1"))

    def no_true_colour(self):
        (self.artifacts / "16-bit").mkdir()
        shallow = XServer(self.artifacts / "16-bit", depth=16).start()
        self.addCleanup(shallow.stop)
        return self.run_alone(throwaway_env(self.home(), shallow.display))

    def no_keyboard_extension(self):
        number = free_abstract_x_display()
        with display_without_extensions(f"\0/tmp/.X11-unix/X{number}"):
            return self.run_alone(throwaway_env(self.home(), f":{number}"))

    def display_goes_away(self):
        self.jestro(extra_env=quiet_sanitizer_env())
        self.window(SETUP)
        xvfb = self.x._processes[0]  # the server itself, started first
        xvfb.kill()
        xvfb.wait()
        return self.exit_code(ENDS_WITHIN_S), self.program.output()[1].splitlines()

    # The page's line, and the ways to bring it about: the program writes that line for each.
    # The X server dies last: it is the test's own.
    CASES = {
        "jestro: cannot open the display":
            (no_display, no_such_screen, no_display_in_a_wayland_session),
        "jestro: the display does not answer": (silent_display,),
        "jestro: the display shows no true colour": (no_true_colour,),
        "jestro: the display has no usable keyboard": (no_keyboard_extension,),
        "jestro: the display went away": (display_goes_away,),
    }

    def test_each_reason_of_exit_status_1_ends_the_program_with_its_line(self):
        documented = documented_failures(os.environ["JESTRO_MANUAL"])
        self.assertCountEqual(documented, self.CASES, "the page's reasons, the cases here")
        for line, ways in self.CASES.items():
            for bring_about in ways:
                what = bring_about.__name__.replace("_", " ")
                with self.subTest(line, way=what), self.step(f"{what}: exit code 1 and {line}"):
                    code, lines = bring_about(self)
                    self.log(f"exit code {code}, stderr {lines}")
                    self.assertEqual((code, lines), (1, [line]))


if __name__ == "__main__":
    unittest.main()
