"""Odd environments around the program: closed or broken standard streams, platforms that
show no windows, a display that never answers, no runtime directory announced. The
program either runs as usual or ends at once with one line on stderr and exit code 1;
never a hang, a crash or a core."""

import contextlib
import os
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

from harness.case import ARTIFACTS
from harness.jestro import FORMAT, NATIVE, SETUP, SETUP_BUTTON1, JestroCase
from harness.program import throwaway_env
from test_faults import quiet_sanitizer_env

# "At once", generously: a sanitized build's start-up and exit count too.
ENDS_WITHIN_S = 10
# A display that never answers is given up on after a few seconds.
SILENCE_GIVEN_UP_WITHIN_S = 15
FACE = "#c0c0c0"


def with_descriptors(setup):
    """A prefix that runs `setup` (Python, with os imported) on the standard descriptors
    and then becomes the program: same process, so its pid and exit code are the program's.
    Python ignores SIGPIPE for itself; the program gets the default back, as from a shell."""
    code = (f"import os, signal, sys\n{setup}\nsignal.signal(signal.SIGPIPE, signal.SIG_DFL)\n"
            "os.execv(sys.argv[1], sys.argv[1:])")
    return [sys.executable, "-c", code]


# Each leaves the program's standard descriptors in an odd state.
STREAMS = {
    "stderr closed": "os.close(2)",
    "all three closed": "for fd in (0, 1, 2): os.close(fd)",
    "stderr a pipe whose reader is gone": "r, w = os.pipe(); os.dup2(w, 2); os.close(r); os.close(w)",
    # The program itself holds the reader, which nobody empties.
    "stderr a full pipe": ("r, w = os.pipe(); os.set_inheritable(r, True); os.set_blocking(w, False)\n"
                           "while True:\n"
                           "    try: os.write(w, b'x' * 4096)\n"
                           "    except BlockingIOError: break\n"
                           "os.set_blocking(w, True); os.dup2(w, 2)"),
}


class RunCase(JestroCase):
    def jestro(self, **start):
        """One program at a time: the one before, had it hung, is stopped first."""
        if getattr(self, "program", None):
            self.program.stop()
        start["extra_env"] = {**quiet_sanitizer_env(), **start.get("extra_env", {})}
        return super().jestro(**start)

    def ended(self, timeout_s=ENDS_WITHIN_S):
        """Exit code and stderr lines once the program has ended by itself; never a crash."""
        code = self.exit_code(timeout_s)
        self.assertGreaterEqual(code, 0, f"killed by signal {-code}")
        return code, self.program.output()[1].splitlines()

    def assert_refused(self, **start):
        """The program ends at once with exit code 1 and one line on stderr."""
        self.jestro(**start)
        code, lines = self.ended()
        self.log(f"exit code {code}, stderr {lines}")
        self.assertEqual((code, len(lines)), (1, 1), lines)
        self.assertTrue(lines[0].startswith("jestro: "), lines)

    def assert_runs(self, **start):
        """The setup window shows; SIGTERM then ends the program with exit code 0."""
        self.jestro(**start)
        self.window(SETUP)
        os.kill(self.program.pid, signal.SIGTERM)
        self.assertEqual(self.ended(), (0, []))


class StandardStreams(RunCase):
    """Under a window manager, as where a closed stderr once left a black dialog over the
    cover that no signal could end."""

    window_manager = True

    def test_the_run_goes_on_as_usual_and_signals_still_end_it(self):
        for name, setup in STREAMS.items():
            with self.subTest(name), self.step(f"{name}: Install, a painted format dialog, "
                                               "SIGTERM ends it with exit code 0"):
                self.jestro(prefix=with_descriptors(setup))
                self.x.click_client(self.window(SETUP), *SETUP_BUTTON1)
                dialog = self.window(FORMAT)
                self.wait_until(lambda: self.colours_shown(dialog, name).get(FACE, 0) > 5000, 3,
                                "the dialog's face painted")
                os.kill(self.program.pid, signal.SIGTERM)
                code, _ = self.ended()
                self.assertEqual(code, 0)


class StreamsWithoutDisplay(unittest.TestCase):
    def test_the_one_line_lost_on_a_closed_stream_still_ends_with_exit_code_1(self):
        env = throwaway_env(ARTIFACTS / "StreamsWithoutDisplay" / "home")  # no display at all
        for name, setup in STREAMS.items():
            with self.subTest(name):
                result = subprocess.run([*with_descriptors(setup), os.environ["JESTRO"]], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        timeout=30)
                self.assertEqual(result.returncode, 1)


class Platforms(RunCase):
    # Qt platforms that show no window on a display server, alone, first in a list, or
    # next after one that cannot connect (there is no Wayland compositor here).
    REFUSED = ("vnc", "VNC", "offscreen", "offscreen:size=640x480", "minimal", "vkkhrdisplay",
               "minimalegl", "eglfs", "linuxfb", "bogus", "vnc;xcb", "wayland;offscreen")

    def test_a_platform_without_windows_ends_with_one_line(self):
        if NATIVE:
            # The toolkit's setting: our own backends read none of it and run as usual.
            for platform in ("vnc", "offscreen", "bogus"):
                with self.subTest(platform), self.step(f"QT_QPA_PLATFORM={platform} runs"):
                    self.assert_runs(extra_env={"QT_QPA_PLATFORM": platform})
            return
        for platform in self.REFUSED:
            with self.subTest(platform), self.step(f"QT_QPA_PLATFORM={platform}"):
                self.assert_refused(extra_env={"QT_QPA_PLATFORM": platform})

    def test_the_display_servers_and_the_ignored_command_line_run_as_usual(self):
        for name, start in (
                ("no platform named", dict(prefix=["env", "-u", "QT_QPA_PLATFORM"])),
                ("XCB", dict(extra_env={"QT_QPA_PLATFORM": "XCB"})),
                ("wayland;xcb, no compositor", dict(extra_env={"QT_QPA_PLATFORM": "wayland;xcb"})),
                ("-platform vnc on the command line", dict(args=["-platform", "vnc"]))):
            with self.subTest(name), self.step(f"{name}: the setup window, then SIGTERM"):
                self.assert_runs(**start)


@contextlib.contextmanager
def silent_listener(address):
    """A Unix socket that takes connections and never says a word; closed on exit."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.bind(address)
        server.listen(8)
        yield
    finally:
        server.close()


def free_abstract_x_display():
    """A display number whose abstract X socket nobody holds (the number is bound later)."""
    for number in range(600, 700):
        if os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        probe = socket.socket(socket.AF_UNIX)
        try:
            probe.bind(f"\0/tmp/.X11-unix/X{number}")
            return number
        except OSError:
            continue
        finally:
            probe.close()
    raise RuntimeError("no free display number")


class SilentDisplay(unittest.TestCase):
    """The display's socket accepts the connection and never answers."""

    def run_against_silence(self, env):
        try:
            result = subprocess.run([os.environ["JESTRO"]], env=env, stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True,
                                    timeout=SILENCE_GIVEN_UP_WITHIN_S)
        except subprocess.TimeoutExpired:
            self.fail(f"still waiting for the display after {SILENCE_GIVEN_UP_WITHIN_S} s")
        lines = result.stderr.splitlines()
        self.assertEqual((result.returncode, len(lines)), (1, 1), lines)
        self.assertTrue(lines[0].startswith("jestro: "), lines)

    def test_an_x_display_that_never_answers_is_given_up(self):
        number = free_abstract_x_display()
        env = throwaway_env(ARTIFACTS / "SilentDisplay" / "home", f":{number}")
        with silent_listener(f"\0/tmp/.X11-unix/X{number}"):
            self.run_against_silence(env)

    def test_a_wayland_display_that_never_answers_is_given_up(self):
        with tempfile.TemporaryDirectory(prefix="jestro-") as runtime:
            env = throwaway_env(ARTIFACTS / "SilentDisplay" / "home")
            env.update(XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-silent",
                       QT_QPA_PLATFORM="wayland")
            with silent_listener(os.path.join(runtime, "wayland-silent")):
                self.run_against_silence(env)


class NoRuntimeDir(RunCase):
    """Without XDG_RUNTIME_DIR the toolkit would make a runtime directory of its own in /tmp
    (and look the user up to name it). The harmlessness audit checks such a run call by
    call; here the run itself."""

    def test_a_private_home_serves_and_nothing_is_said(self):
        home = self.artifacts / "home"
        home.mkdir(parents=True, exist_ok=True)
        home.chmod(0o700)  # as every home on Debian 12 is
        self.assert_runs(prefix=["env", "-u", "XDG_RUNTIME_DIR"])

    def test_with_no_private_directory_at_hand_it_ends_with_one_line(self):
        home = self.artifacts / "home"
        if NATIVE:
            # Our own X11 backend needs no private directory at all: it runs as usual.
            home.mkdir(parents=True, exist_ok=True)
            home.chmod(0o755)
            self.assert_runs(prefix=["env", "-u", "XDG_RUNTIME_DIR"])
            return
        if os.path.isdir(f"/run/user/{os.geteuid()}"):
            self.skipTest("this machine has a runtime directory for the user")
        home.mkdir(parents=True, exist_ok=True)
        home.chmod(0o755)
        self.assert_refused(prefix=["env", "-u", "XDG_RUNTIME_DIR"])


if __name__ == "__main__":
    unittest.main()
