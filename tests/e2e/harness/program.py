"""The program under test, started like a user would, in a throw-away environment."""

import contextlib
import ctypes
import os
import signal
import subprocess
from pathlib import Path

PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def die_with_parent():
    """For preexec_fn: the child is killed when the test process dies, even if ctest kills
    it on a timeout, so no X server or program outlives its test."""
    _libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)

# Sanitizer settings pass through so a sanitized build reports into the test log.
PASSED_THROUGH = ("PATH", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")


def throwaway_env(home: Path, display=None):
    """HOME and every XDG directory point into `home`, so anything the program would cache
    or expect (a runtime dir) stays inside the test's own directory."""
    dirs = {"HOME": home, "XDG_CACHE_HOME": home / "cache", "XDG_CONFIG_HOME": home / "config",
            "XDG_DATA_HOME": home / "data", "XDG_STATE_HOME": home / "state",
            "XDG_RUNTIME_DIR": home / "runtime"}
    for path in dirs.values():
        path.mkdir(parents=True, exist_ok=True)
    dirs["XDG_RUNTIME_DIR"].chmod(0o700)
    env = {name: os.environ[name] for name in PASSED_THROUGH if name in os.environ}
    env.update({name: str(path) for name, path in dirs.items()})
    env.setdefault("LANG", "C.UTF-8")
    if display:
        env.update(DISPLAY=display)
    return env


class Program:
    def __init__(self, argv, env, log_dir: Path, name="jestro"):
        self.argv = list(argv)
        self.env = env
        self.stdout_path = log_dir / f"{name}.stdout"
        self.stderr_path = log_dir / f"{name}.stderr"
        self.process = None

    def start(self):
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            # Its own process group: stop() then also ends what a prefix such as strace runs.
            self.process = subprocess.Popen(self.argv, env=self.env, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err, start_new_session=True,
                                            preexec_fn=die_with_parent)
        return self

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process is not None and self.process.poll() is None

    def exit_code(self):
        return self.process.poll()

    def wait(self, timeout_s):
        """Exit code, or None if it is still running after `timeout_s`."""
        try:
            return self.process.wait(timeout_s)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            with contextlib.suppress(ProcessLookupError):  # it may just have ended
                os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()

    def output(self):
        return (self.stdout_path.read_text(errors="replace"),
                self.stderr_path.read_text(errors="replace"))
