"""The manual page held against the program: each reason the page gives for exit status 1
is brought about here, and the real program must end with exit code 1 and the very line
the page shows. A reason documented without a case here, or a case the page leaves out,
fails the test."""

import os
import re
import subprocess
import unittest

from harness.jestro import SETUP, JestroCase
from harness.program import throwaway_env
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

    def platform_without_windows(self):
        env = throwaway_env(self.home(), self.x.display)
        env["QT_QPA_PLATFORM"] = "vnc"
        return self.run_alone(env)

    def no_runtime_dir(self):
        if os.path.isdir(f"/run/user/{os.geteuid()}"):
            self.skipTest("this machine has a runtime directory for the user")
        env = throwaway_env(self.home(0o755), self.x.display)
        del env["XDG_RUNTIME_DIR"]
        return self.run_alone(env)

    def display_goes_away(self):
        self.jestro(extra_env=quiet_sanitizer_env())
        self.window(SETUP)
        xvfb = self.x._processes[0]  # the server itself, started first
        xvfb.kill()
        xvfb.wait()
        return self.exit_code(ENDS_WITHIN_S), self.program.output()[1].splitlines()

    # The page's line, the line the program writes, and how to bring it about. The X server
    # dies last: it is the test's own.
    CASES = {
        "jestro: cannot open the display":
            ("jestro: cannot open the display", no_display),
        "jestro: the display does not answer":
            ("jestro: the display does not answer", silent_display),
        'jestro: cannot show windows on the platform "name"':
            ('jestro: cannot show windows on the platform "vnc"', platform_without_windows),
        "jestro: no private runtime directory (XDG_RUNTIME_DIR)":
            ("jestro: no private runtime directory (XDG_RUNTIME_DIR)", no_runtime_dir),
        "jestro: the display went away":
            ("jestro: the display went away", display_goes_away),
    }

    def test_each_reason_of_exit_status_1_ends_the_program_with_its_line(self):
        documented = documented_failures(os.environ["JESTRO_MANUAL"])
        self.assertCountEqual(documented, self.CASES, "the page's reasons, the cases here")
        for reason, (line, bring_about) in self.CASES.items():
            with self.subTest(reason), self.step(f"{reason}: exit code 1 and that line"):
                code, lines = bring_about(self)
                self.log(f"exit code {code}, stderr {lines}")
                self.assertEqual((code, lines), (1, [line]))


if __name__ == "__main__":
    unittest.main()
