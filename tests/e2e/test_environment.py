"""Odd environments around the program: closed or broken standard streams, settings it has
no reason to read, display names and screens it cannot use, a display that never answers
or stalls after its first answer, no runtime directory announced. The program either runs
as usual or ends at once with one line on stderr and exit code 1; never a hang, a crash or
a core."""

import contextlib
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from harness.case import ARTIFACTS
from harness.jestro import FORMAT, SETUP, SETUP_BUTTON1, SETUP_CLIENT_SIZE, JestroCase
from harness.program import throwaway_env
from harness.x11 import XServer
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


@contextlib.contextmanager
def silent_listener(address):
    """A Unix socket that takes connections and never says a word; closed on exit. Yields
    whether anyone has connected so far."""
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        server.bind(address)
        server.listen(8)
        server.setblocking(False)

        def connected():
            try:
                server.accept()[0].close()
                return True
            except BlockingIOError:
                return False
        yield connected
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


def sockets_of(pid):
    """The kinds of the process's open sockets ("unix", or "other" for any network one)."""
    unix = {line.split()[6] for line in open("/proc/net/unix").read().splitlines()[1:]}
    inodes = []
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            target = os.readlink(f"/proc/{pid}/fd/{fd}")
        except FileNotFoundError:
            continue
        if target.startswith("socket:["):
            inodes.append(target[len("socket:["):-1])
    return ["unix" if inode in unix else "other" for inode in inodes]


class NoEffect(RunCase):
    """Settings the program has no reason to read, each of which once reached a toolkit's
    code: a platform that listens for remote viewers, a plugin that listens on UDP, a font
    configuration of endless zeros, a scale of nothing, an accessibility bus that never
    answers. Each run is as usual: the setup window at its classic size, no socket but the
    display's, SIGTERM ends it."""

    CASES = {
        "QT_QPA_PLATFORM=vnc": {"QT_QPA_PLATFORM": "vnc"},
        "QT_QPA_PLATFORM=offscreen": {"QT_QPA_PLATFORM": "offscreen"},
        "QT_QPA_PLATFORM=bogus": {"QT_QPA_PLATFORM": "bogus"},
        "QT_QPA_PLATFORM=wayland;xcb, no compositor": {"QT_QPA_PLATFORM": "wayland;xcb"},
        "QT_QPA_GENERIC_PLUGINS=tuiotouch": {"QT_QPA_GENERIC_PLUGINS": "tuiotouch"},
        "QT_SCALE_FACTOR=0": {"QT_SCALE_FACTOR": "0"},
        "QT_SCALE_FACTOR=nan": {"QT_SCALE_FACTOR": "nan"},
        "FONTCONFIG_FILE=/dev/zero": {"FONTCONFIG_FILE": "/dev/zero"},
    }

    def assert_runs_alone(self, **start):
        self.jestro(**start)
        self.assertEqual(self.x.size_of(self.window(SETUP)), SETUP_CLIENT_SIZE)
        self.assertEqual(sockets_of(self.program.pid), ["unix"], "the display's, only")
        os.kill(self.program.pid, signal.SIGTERM)
        self.assertEqual(self.ended(), (0, []))

    def test_each_setting_changes_nothing(self):
        for name, env in self.CASES.items():
            with self.subTest(name), self.step(f"{name}: the setup window, then SIGTERM"):
                self.assert_runs_alone(extra_env=env)

    def test_the_command_line_is_ignored(self):
        self.assert_runs_alone(args=["-platform", "vnc", "--help"])

    def test_a_bus_that_never_answers_is_never_asked(self):
        # A short path: socket paths longer than 107 bytes never connect.
        with tempfile.TemporaryDirectory(prefix="jestro-") as folder, \
                silent_listener(os.path.join(folder, "bus")) as connected:
            bus = os.path.join(folder, "bus")
            self.assert_runs_alone(extra_env={"AT_SPI_BUS_ADDRESS": f"unix:path={bus}",
                                              "DBUS_SESSION_BUS_ADDRESS": f"unix:path={bus}"})
            self.assertFalse(connected(), "the program connected to the bus")

    def test_a_scale_hint_it_cannot_use_leaves_the_classic_size(self):
        for dpi in ("0", "nan", "-192", "inf", "1e9", "ninety-six", ""):
            with self.subTest(dpi), self.step(f"Xft.dpi: {dpi!r}"):
                self.x.set_text_property(self.x.root.id, "RESOURCE_MANAGER", f"Xft.dpi:\t{dpi}\n")
                self.assert_runs_alone()


class Screens(RunCase):
    """A display name whose screen does not exist or cannot be read, and a screen without
    the true colour the program draws in: one line, exit code 1."""

    def test_a_screen_it_cannot_use_ends_with_one_line(self):
        number = self.x.display.split(":")[1]
        for display in (f":{number}.7", f":{number}.-1", f":{number}.x", f":{number}:"):
            with self.subTest(display), self.step(f"DISPLAY={display}"):
                self.assert_refused(extra_env={"DISPLAY": display})

    def test_an_8_bit_screen_ends_with_one_line(self):
        (self.artifacts / "8-bit").mkdir()
        server = XServer(self.artifacts / "8-bit", depth=8).start()
        self.addCleanup(server.stop)
        self.assert_refused(extra_env={"DISPLAY": server.display})


def _pass_on(source, sink):
    """Copies what `source` says to `sink` until either closes."""
    with contextlib.suppress(OSError):
        while data := source.recv(65536):
            sink.sendall(data)


def _answer_setup_only(server, client):
    """Passes the server's answer to the connection's setup (8 bytes, then as many 4-byte
    units as they say) on to the client, and swallows all it says after that."""
    with contextlib.suppress(OSError):
        answer = b""
        while len(answer) < 8 or len(answer) < 8 + 4 * int.from_bytes(answer[6:8], "little"):
            data = server.recv(65536)
            if not data:
                return
            answer += data
        client.sendall(answer[:8 + 4 * int.from_bytes(answer[6:8], "little")])
        while server.recv(65536):
            pass


@contextlib.contextmanager
def stalling_display(number, server_path):
    """X display `number` in front of the server at `server_path`: each connection's setup
    is answered, and after that answer nothing more is (requests still reach the server)."""
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(f"\0/tmp/.X11-unix/X{number}")
    listener.listen(8)
    held = [listener]

    def serve():
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(server_path)
            held.extend((client, server))
            threading.Thread(target=_pass_on, args=(client, server), daemon=True).start()
            threading.Thread(target=_answer_setup_only, args=(server, client), daemon=True).start()

    threading.Thread(target=serve, daemon=True).start()
    try:
        yield f":{number}"
    finally:
        for held_socket in held:
            held_socket.close()


class StallingDisplay(RunCase):
    """The display answers the connection's setup, then never another request."""

    def test_it_is_given_up_with_one_line(self):
        with stalling_display(free_abstract_x_display(), self.x.socket_path()) as display:
            self.jestro(extra_env={"DISPLAY": display})
            code, lines = self.ended(SILENCE_GIVEN_UP_WITHIN_S)
        self.assertEqual((code, len(lines)), (1, 1), lines)
        self.assertTrue(lines[0].startswith("jestro: "), lines)

    def test_sigterm_ends_the_wait_at_once(self):
        with stalling_display(free_abstract_x_display(), self.x.socket_path()) as display:
            self.jestro(extra_env={"DISPLAY": display})
            time.sleep(1)
            os.kill(self.program.pid, signal.SIGTERM)
            self.assertEqual(self.ended(), (0, []))


class NoRuntimeDir(RunCase):
    """Without XDG_RUNTIME_DIR (under su, sudo or cron) the program on X needs none: it makes
    no directory of its own and looks no user up, whatever the home's mode. The harmlessness
    audit checks such a run call by call; here the run itself."""

    def test_the_run_goes_on_as_usual_and_nothing_is_said(self):
        home = self.artifacts / "home"
        home.mkdir(parents=True, exist_ok=True)
        for mode in (0o700, 0o755):  # every home on Debian 12 is 0700; older ones were 0755
            with self.subTest(oct(mode)), self.step(f"home {oct(mode)}: no runtime dir"):
                home.chmod(mode)
                self.assert_runs(prefix=["env", "-u", "XDG_RUNTIME_DIR"])


if __name__ == "__main__":
    unittest.main()
