"""The program in a Wayland session without an X server: it finds the
compositor from WAYLAND_DISPLAY and XDG_RUNTIME_DIR alone, each checked, and reads nothing
else of the environment for it (a descriptor named by WAYLAND_SOCKET is not taken, the
protocol log is not printed). A session whose compositor cannot be reached ends with one
line and exit code 1; a quit signal while the compositor is silent ends it at once. Under
strace, as the harmlessness audit checks a run on X, it writes nothing, starts nothing and
connects to nothing but the compositor. The compositor is a headless weston of the test's
own."""

import importlib.machinery
import importlib.util
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

from harness.case import ARTIFACTS
from harness.program import Program, throwaway_env
from test_faults import quiet_sanitizer_env
from test_environment import silent_listener

HERE = Path(__file__).resolve().parent
ENDS_WITHIN_S = 10
RUNS_FOR_S = 3
SOCKET = "wayland-jestro"


class WaylandSession(unittest.TestCase):
    def setUp(self):
        self.artifacts = ARTIFACTS / "WaylandSession" / self._testMethodName
        self.artifacts.mkdir(parents=True, exist_ok=True)
        self.runtime = Path(tempfile.mkdtemp(prefix="jestro-wl-"))
        self.runtime.chmod(0o700)
        self.addCleanup(subprocess.run, ["rm", "-rf", str(self.runtime)])

    def start_weston(self):
        with open(self.artifacts / "weston.log", "wb") as log:
            weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}"],
                env={**os.environ, "XDG_RUNTIME_DIR": str(self.runtime)},
                stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self.addCleanup(weston.wait)
        self.addCleanup(weston.terminate)
        deadline = time.monotonic() + 10
        while not (self.runtime / SOCKET).exists():
            self.assertLess(time.monotonic(), deadline, "weston's socket")
            time.sleep(0.05)

    def env(self, **session):
        env = throwaway_env(self.artifacts / "home")
        del env["XDG_RUNTIME_DIR"]  # only what the case gives
        env.update(quiet_sanitizer_env(), XDG_SESSION_TYPE="wayland", **session)
        return env

    def start(self, env):
        program = Program([os.environ["JESTRO"]], env, self.artifacts).start()
        self.addCleanup(program.stop)
        return program

    def test_the_socket_found_each_way_runs_as_usual(self):
        self.start_weston()
        socket = str(self.runtime / SOCKET)
        for name, session in (
                ("a name in the runtime directory",
                 dict(XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DISPLAY=SOCKET)),
                ("a whole path, no runtime directory", dict(WAYLAND_DISPLAY=socket)),
                ("WAYLAND_SOCKET naming standard input is not taken",
                 dict(WAYLAND_DISPLAY=socket, WAYLAND_SOCKET="0")),
                ("the protocol log asked for is not printed",
                 dict(WAYLAND_DISPLAY=socket, WAYLAND_DEBUG="1"))):
            with self.subTest(name):
                program = self.start(self.env(**session))
                self.assertIsNone(program.wait(RUNS_FOR_S), program.output())
                os.kill(program.pid, signal.SIGTERM)
                self.assertEqual(program.wait(ENDS_WITHIN_S), 0)
                self.assertEqual(program.output(), ("", ""))

    def test_a_compositor_out_of_reach_ends_with_one_line(self):
        for name, session in (
                ("a name without a runtime directory", dict(WAYLAND_DISPLAY=SOCKET)),
                ("a runtime directory that is no path",
                 dict(XDG_RUNTIME_DIR="run/user", WAYLAND_DISPLAY=SOCKET)),
                ("a path too long for a socket", dict(WAYLAND_DISPLAY="/" + "x" * 200)),
                ("no compositor at the path",
                 dict(XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DISPLAY="wayland-none"))):
            with self.subTest(name):
                program = self.start(self.env(**session))
                self.assertEqual(program.wait(ENDS_WITHIN_S), 1, program.output())
                out, err = program.output()
                self.assertEqual(out, "")
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertTrue(err.startswith("jestro: "), err)

    @unittest.skipUnless(shutil.which("strace"), "strace is missing")
    def test_on_the_compositor_it_writes_nothing_starts_nothing_connects_only_to_it(self):
        loader = importlib.machinery.SourceFileLoader("audit", str(HERE / "audit"))
        audit = importlib.util.module_from_spec(importlib.util.spec_from_loader("audit", loader))
        loader.exec_module(audit)
        self.start_weston()
        log = self.artifacts / "strace.log"
        env = self.env(XDG_RUNTIME_DIR=str(self.runtime), WAYLAND_DISPLAY=SOCKET)
        # LeakSanitizer cannot run under ptrace; the other sanitizers still do.
        env["ASAN_OPTIONS"] = ":".join(filter(None, (env.get("ASAN_OPTIONS"), "detect_leaks=0")))
        program = Program(["strace", "-f", "-qq", "-s", "4096", "-e", "signal=none",
                           "-e", f"trace={audit.TRACED}", "-o", str(log), "--",
                           os.environ["JESTRO"]], env, self.artifacts).start()
        self.addCleanup(program.stop)
        self.assertIsNone(program.wait(RUNS_FOR_S), program.output())
        # To the program itself: strace ends with it, and with its exit code.
        traced = Path(f"/proc/{program.pid}/task/{program.pid}/children").read_text().split()
        os.kill(int(traced[0]), signal.SIGTERM)
        self.assertEqual(program.wait(ENDS_WITHIN_S), 0)
        self.assertEqual(audit.findings(log, str(self.runtime / SOCKET)),
                         [])
        self.assertIn(str(self.runtime / SOCKET), log.read_text())

    def test_a_quit_signal_ends_the_wait_for_a_silent_compositor_at_once(self):
        with silent_listener(str(self.runtime / "wayland-silent")):
            program = self.start(self.env(XDG_RUNTIME_DIR=str(self.runtime),
                                          WAYLAND_DISPLAY="wayland-silent"))
            time.sleep(1.0)
            self.assertTrue(program.running())
            sent = time.monotonic()
            os.kill(program.pid, signal.SIGTERM)
            self.assertEqual(program.wait(ENDS_WITHIN_S), 0)
            self.assertLess(time.monotonic() - sent, 1.0)
