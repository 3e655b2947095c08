"""The Windows program under Wine as a user gets it: a fresh Wine prefix under a temp dir,
nothing set in its registry, Jestro.exe unpacked into it from the Windows zip and checked
byte for byte (SHA-256) against the file the windows preset built.

JESTRO_WINE_ZIP names the zip, JESTRO_WINE_EXE the preset's Jestro.exe (ctest sets both).
A prefix costs seconds and hundreds of MB: one serves every case of a test process, and
its wineserver is ended between cases, since each case has an X server of its own."""

import atexit
import hashlib
import os
import shutil
import subprocess
import tempfile
import zipfile
from pathlib import Path

from .jestro import JestroCase
from .program import Program, throwaway_env

# JESTRO_WINEDEBUG turns Wine's own traces on, into the program's stderr log.
WINE_ENV = {"WINEDEBUG": os.environ.get("JESTRO_WINEDEBUG", "-all"),
            "WINEDLLOVERRIDES": "mscoree,mshtml="}
BOOT_TIMEOUT_S = 120


def shipped():
    """The Windows zip and the windows preset's Jestro.exe, as ctest names them."""
    zip_path, exe = os.environ.get("JESTRO_WINE_ZIP"), os.environ.get("JESTRO_WINE_EXE")
    if not zip_path or not exe:
        raise RuntimeError("JESTRO_WINE_ZIP and JESTRO_WINE_EXE must name the Windows zip "
                           "and the windows preset's Jestro.exe (ctest sets them)")
    return zip_path, exe


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


class WinePrefix:
    """A new prefix under a temp dir, or (with `path`) the one a session made."""

    def __init__(self, path=None):
        self.root = Path(tempfile.mkdtemp(prefix="jestro-wine-"))
        self.path = Path(path) if path else self.root / "prefix"
        self.home = self.root / "home"
        self.exe = None

    def env(self, display=None):
        env = throwaway_env(self.home, display)
        env.update(WINE_ENV, WINEPREFIX=str(self.path))
        return env

    def boot(self):
        """`wineboot -i` without a display: Wine makes the prefix as it makes every new one."""
        env = self.env()
        env.pop("DISPLAY", None)
        subprocess.run(["wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=BOOT_TIMEOUT_S, check=True)
        self.end_server()
        return self

    def install(self, zip_path, shipped_exe):
        """Unpacks Jestro.exe where a user would put it; fails unless its bytes are the
        preset's and the zip's."""
        folder = self.path / "drive_c" / "users" / "Public" / "Desktop"
        folder.mkdir(parents=True, exist_ok=True)
        with zipfile.ZipFile(zip_path) as archive:
            names = archive.namelist()
            if names != ["Jestro.exe"]:
                raise AssertionError(f"the Windows zip holds {names}, not Jestro.exe alone")
            archive.extract("Jestro.exe", folder)
        self.exe = folder / "Jestro.exe"
        if sha256(self.exe) != sha256(shipped_exe):
            raise AssertionError(f"{self.exe} from {zip_path} is not the bytes of {shipped_exe}")
        return self.exe

    def end_server(self):
        env = self.env()
        subprocess.run(["wineserver", "-k"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        subprocess.run(["wineserver", "-w"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False,
                       timeout=30)

    def remove(self):
        self.end_server()
        shutil.rmtree(self.root, ignore_errors=True)


_shared = None


def shared_prefix():
    """The test process's one prefix, made on first use, removed at exit."""
    global _shared
    if _shared is None:
        _shared = WinePrefix()
        atexit.register(_shared.remove)
        _shared.boot().install(*shipped())
    return _shared


class WineCase(JestroCase):
    """A JestroCase whose program is the shipped Jestro.exe, started by `wine` in the
    shared prefix."""

    def jestro(self, prefix=(), extra_env=None, args=()):
        wine = shared_prefix()
        self.addCleanup(wine.end_server)
        env = wine.env(self.x.display)
        env.update(extra_env or {})
        # Windows programs end their lines with CR LF; the log keeps them.
        program = Program([*prefix, "wine", str(wine.exe), *args], env, self.artifacts).start()
        self.addCleanup(self._finish, program)
        self.program = program
        return program
