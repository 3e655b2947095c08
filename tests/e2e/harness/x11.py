"""A private X server and the ways a person (or a test) looks at it and acts on it."""

import os
import re
import select
import shutil
import subprocess
import time
from dataclasses import dataclass
from pathlib import Path

from .program import die_with_parent

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
TOOL_TIMEOUT_S = 15


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    @property
    def centre(self):
        return (self.x + self.width / 2, self.y + self.height / 2)

    def contains(self, x, y):
        return self.x <= x < self.x + self.width and self.y <= y < self.y + self.height


def require_tools(*names):
    missing = [name for name in names if shutil.which(name) is None]
    if missing:
        raise RuntimeError("missing tools (scripts/deps.sh installs them): " + " ".join(missing))


class XServer:
    """Xvfb on a free display number; -noreset keeps it alive between clients."""

    def __init__(self, log_dir: Path, size=(SCREEN_WIDTH, SCREEN_HEIGHT), more_screens=()):
        require_tools("Xvfb", "xdotool", "xwininfo", "xprop", "import", "convert")
        self.log_dir = log_dir
        self.size = size
        self.more_screens = more_screens  # sizes of X screens 1, 2, ... (":N.1")
        self.display = None
        self._processes = []

    def start(self, timeout_s=10):
        read_end, write_end = os.pipe()
        more = [arg for number, (width, height) in enumerate(self.more_screens, 1)
                for arg in ("-screen", str(number), f"{width}x{height}x24")]
        with open(self.log_dir / "xvfb.log", "wb") as log:
            xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 f"{self.size[0]}x{self.size[1]}x24", *more, "-noreset", "-nolisten", "tcp"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=die_with_parent)
        os.close(write_end)
        self._processes.append(xvfb)
        number = b""
        deadline = time.monotonic() + timeout_s
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                raise RuntimeError(f"Xvfb did not report a display in {timeout_s} s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError(f"Xvfb exited early, see {self.log_dir / 'xvfb.log'}")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        return self

    def env(self):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def socket_path(self):
        return f"/tmp/.X11-unix/X{self.display[1:]}"

    def spawn(self, name, argv):
        """Starts a helper client (window manager, compositor) that lives as long as the server."""
        with open(self.log_dir / f"{name}.log", "wb") as log:
            process = subprocess.Popen(argv, env=self.env(), stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log, preexec_fn=die_with_parent)
        self._processes.append(process)
        return process

    def stop(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self._processes.clear()

    # -- tools --------------------------------------------------------------------------

    def run(self, *argv, check=True):
        result = subprocess.run(argv, env=self.env(), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=TOOL_TIMEOUT_S)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({result.returncode}): "
                               f"{result.stderr.strip()}")
        return result

    # -- looking ------------------------------------------------------------------------

    def visible_windows(self, title):
        """Ids of viewable windows whose title is exactly `title`."""
        result = self.run("xdotool", "search", "--onlyvisible", "--name",
                          "^" + re.escape(title) + "$", check=False)
        return [int(line) for line in result.stdout.split()]

    def visible_windows_of(self, pid):
        """Ids of viewable windows that name `pid` as their owner (_NET_WM_PID)."""
        result = self.run("xdotool", "search", "--onlyvisible", "--pid", str(pid), check=False)
        return [int(line) for line in result.stdout.split()]

    def visible_titles(self):
        """Titles of every viewable window that has one (window manager frames have none)."""
        result = self.run("xdotool", "search", "--onlyvisible", "--name", ".", check=False)
        titles = []
        for window in (int(line) for line in result.stdout.split()):
            title = self.run("xdotool", "getwindowname", str(window), check=False).stdout
            if title.strip():
                titles.append(title.rstrip("\n"))
        return sorted(titles)

    def info(self, window):
        """Client area on the screen (absolute) and map state, as xwininfo reports them."""
        out = self.run("xwininfo", "-id", str(window)).stdout
        field = lambda name: re.search(rf"^\s*{name}:\s*(\S+)", out, re.M).group(1)
        rect = Rect(int(field("Absolute upper-left X")), int(field("Absolute upper-left Y")),
                    int(field("Width")), int(field("Height")))
        return rect, field("Map State")

    def client_rect(self, window):
        return self.info(window)[0]

    def is_viewable(self, window):
        try:
            return self.info(window)[1] == "IsViewable"
        except RuntimeError:  # the window is gone
            return False

    def frame(self, window):
        """The top-level window holding `window`: the window manager's frame, or itself."""
        while True:
            out = self.run("xwininfo", "-children", "-id", str(window)).stdout
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", out).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
            if parent == root:
                return window
            window = parent

    def title_buttons(self, window):
        """The frame's title-bar buttons (small visible squares above the client), left to
        right; openbox-rc.xml puts the close box last."""
        frame = self.frame(window)
        client = self.client_rect(window)
        out = self.run("xwininfo", "-tree", "-id", str(frame)).stdout
        buttons = []
        for match in re.finditer(r"^\s*(0x[0-9a-f]+) .*?(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)",
                                 out, re.M):
            child, width, height, x, y = (int(match.group(1), 16), *map(int, match.groups()[1:]))
            square = 8 <= width <= 40 and abs(width - height) <= 2
            if square and y + height <= client.y and self.is_viewable(child):
                buttons.append(Rect(x, y, width, height))
        return sorted(buttons, key=lambda rect: rect.x)

    def frame_hints(self, window):
        """What the program asks of the window manager: the Motif functions and
        decorations it allows, and the size hints."""
        out = self.run("xprop", "-id", str(window), "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS").stdout
        motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)", out)
        least = re.search(r"minimum size: (\d+) by (\d+)", out)
        most = re.search(r"maximum size: (\d+) by (\d+)", out)
        return {
            "flags": int(motif.group(1), 16) if motif else 0,
            "functions": int(motif.group(2), 16) if motif else 0,
            "decorations": int(motif.group(3), 16) if motif else 0,
            "min_size": tuple(map(int, least.groups())) if least else None,
            "max_size": tuple(map(int, most.groups())) if most else None,
        }

    def close_box(self, window):
        buttons = self.title_buttons(window)
        if not buttons:
            raise RuntimeError(f"no close box in the frame of window {window:#x}")
        return buttons[-1].centre

    # -- acting -------------------------------------------------------------------------

    def pointer(self):
        out = self.run("xdotool", "getmouselocation", "--shell").stdout
        return tuple(int(re.search(rf"^{axis}=(-?\d+)", out, re.M).group(1)) for axis in "XY")

    def move_pointer(self, x, y, timeout_s=2):
        # xdotool's own --sync waits forever when the pointer is already there.
        target = (round(x), round(y))
        self.run("xdotool", "mousemove", *map(str, target))
        deadline = time.monotonic() + timeout_s
        while self.pointer() != target:
            if time.monotonic() > deadline:
                raise RuntimeError(f"the pointer did not reach {target}: at {self.pointer()}")
            time.sleep(0.01)

    def click(self, x, y, button=1):
        self.move_pointer(x, y)
        self.run("xdotool", "click", str(button))

    def click_client(self, window, x, y):
        client = self.client_rect(window)
        self.click(client.x + x, client.y + y)

    def key(self, *keys):
        """Presses keys on whatever has the keyboard focus, e.g. key("alt+F4")."""
        self.run("xdotool", "key", "--delay", "30", *keys)

    def drag(self, start, end, steps=10):
        self.move_pointer(*start)
        self.run("xdotool", "mousedown", "1")
        for step in range(1, steps + 1):
            self.move_pointer(start[0] + (end[0] - start[0]) * step / steps,
                              start[1] + (end[1] - start[1]) * step / steps)
            time.sleep(0.02)
        self.run("xdotool", "mouseup", "1")

    # -- screenshots --------------------------------------------------------------------

    def screenshot(self, path: Path):
        self.run("import", "-window", "root", str(path))
        return path

    @staticmethod
    def colours(image: Path, rect: Rect):
        """How many pixels of each colour ('#rrggbb') `rect` of `image` holds."""
        out = subprocess.run(
            ["convert", str(image), "-crop", f"{rect.width}x{rect.height}+{rect.x}+{rect.y}",
             "+repage", "-depth", "8", "-format", "%c", "histogram:info:-"],
            capture_output=True, text=True, check=True, timeout=TOOL_TIMEOUT_S).stdout
        counts = {}
        for match in re.finditer(r"^\s*(\d+):.*?(#[0-9A-Fa-f]{6})", out, re.M):
            counts[match.group(2).lower()] = int(match.group(1))
        return counts
