#!/usr/bin/env python3
"""Proves the invisible screen cover in a private X server, like a person would see it.

    prove_cover.py [--out DIR] [--settings NAME,...] PROBE [ARG...]

PROBE is a program that shows the cover, then, when a line arrives on its standard
input, a stay-on-top dialog titled "Cover probe" above it, and that hides both when
the dialog's centre is clicked. Under every setting (X server alone, window manager, compositors,
two monitors) the script puts click-logging windows beneath and checks:
  - the cover is one InputOnly override-redirect window over the whole root, not
    in the window manager's client list (no taskbar entry);
  - the screen stays pixel-identical while the cover is shown, and with the
    dialog the only changed pixels are the dialog's own;
  - clicks (left and right, on the windows beneath and the bare desktop) reach
    nothing, keys reach nothing beneath, the active window does not change;
  - the dialog shown after it lies above it and takes a click;
  - once hidden, clicks reach the windows beneath again.
Needs Xvfb, xdotool, x11-utils, x11-xserver-utils, imagemagick, openbox, xcompmgr,
picom, g++ and libx11-dev. Exits non-zero on the first failed setting.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DIALOG_TITLE = "Cover probe"
WAIT = 10.0  # seconds before any awaited state counts as missing

# name: (screen size, window manager, compositor, monitors)
SETTINGS = {
    "bare": ("1024x768", None, None, 1),
    "xcompmgr": ("1024x768", None, ["xcompmgr"], 1),
    "picom": ("1024x768", None, ["picom", "--backend", "xrender", "--config", "/dev/null"], 1),
    "openbox": ("1024x768", "openbox", None, 1),
    "openbox+xcompmgr": ("1024x768", "openbox", ["xcompmgr"], 1),
    "openbox+picom": (
        "1024x768", "openbox", ["picom", "--backend", "xrender", "--config", "/dev/null"], 1),
    "openbox+two-monitors": ("2048x768", "openbox", None, 2),
    "picom+two-monitors": (
        "2048x768", None, ["picom", "--backend", "xrender", "--config", "/dev/null"], 2),
}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe):
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what}")


class Session:
    """One X server with its window manager, compositor and helper windows."""

    def __init__(self, name, out):
        self.name, self.out = name, out
        self.size, self.wm, self.compositor, self.monitors = SETTINGS[name]
        self.processes = []
        self.env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.runtime = tempfile.mkdtemp(prefix="cover-rt-")  # Qt and weston want one
        self.env["XDG_RUNTIME_DIR"] = self.runtime

    def start(self, argv, log=None, stdin=None):
        stream = open(log, "w") if log else subprocess.DEVNULL
        process = subprocess.Popen(argv, env=self.env, stdin=stdin, stdout=stream,
                                   stderr=subprocess.STDOUT, text=True)
        self.processes.append(process)
        return process

    def run(self, *argv):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True).stdout

    def __enter__(self):
        # The server picks a free display number itself and writes it to the pipe.
        read, write = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{self.size}x24", "-noreset",
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        check(number, "the X server did not start")
        self.env["DISPLAY"] = f":{number}"
        if self.monitors == 2:
            self.run("xrandr", "--setmonitor", "left", "1024/270x768/200+0+0", "screen")
            self.run("xrandr", "--setmonitor", "right", "1024/270x768/200+1024+0", "none")
            check(self.run("xrandr", "--listmonitors").startswith("Monitors: 2"),
                  "two monitors were not set up")
        self.run("xsetroot", "-solid", "#2f6f6f")
        if self.wm:
            self.start([self.wm])
            wait_for("the window manager",
                     lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
            time.sleep(0.5)  # a window mapped while openbox still starts up may never show
        if self.compositor:
            self.start(self.compositor)
            time.sleep(1.0)  # let it redirect and paint everything once
        return self

    def __exit__(self, failure, *_):
        if failure:  # what the screen held when it went wrong
            with open(os.path.join(self.out, f"{self.name}-windows.txt"), "w") as tree:
                tree.write(self.run("xwininfo", "-root", "-tree"))
            self.shot("failed")
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(self.runtime, ignore_errors=True)

    # --- looking at the screen -------------------------------------------------

    def shot(self, label):
        path = os.path.join(self.out, f"{self.name}-{label}.png")
        time.sleep(0.3)  # a compositor paints a frame after the change
        self.run("import", "-window", "root", path)
        return path

    def differing_pixels(self, a, b, masks=()):
        """Pixels that differ between two screenshots, outside the masked rectangles."""
        images = []
        for path in (a, b):
            masked = path
            if masks:
                masked = path.replace(".png", "-masked.png")
                draws = []
                for x, y, w, h in masks:
                    draws += ["-draw", f"rectangle {x},{y} {x + w - 1},{y + h - 1}"]
                subprocess.run(["convert", path, "-fill", "black", *draws, masked], check=True)
            images.append(masked)
        result = subprocess.run(["compare", "-metric", "AE", *images, "null:"],
                                capture_output=True, text=True)
        return int(float(result.stderr.split()[0]))

    def root_children(self):
        """Direct children of the root, bottom to top, as (id, name)."""
        lines = self.run("xwininfo", "-root", "-children").splitlines()
        found = [re.match(r'\s+(0x[0-9a-f]+) (?:"(.*?)"|\(has no name\)):', line) for line in lines]
        return [(int(m.group(1), 16), m.group(2)) for m in found if m][::-1]

    def info(self, window):
        return self.run("xwininfo", "-id", str(window))

    def geometry(self, window):
        text = self.info(window)
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", text).group(1))
        return (value("Absolute upper-left X"), value("Absolute upper-left Y"),
                value("Width"), value("Height"))

    def frame_of(self, window):
        """The window's outer rectangle, window manager frame included."""
        x, y, w, h = self.geometry(window)
        extents = re.findall(r"\d+", self.run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
                             .partition("=")[2])
        left, right, top, bottom = map(int, extents) if len(extents) == 4 else (0, 0, 0, 0)
        return (x - left, y - top, w + left + right, h + top + bottom)

    def decoration_of(self, window):
        """The rectangles of the window manager's frame around the window's own area."""
        x, y, w, h = self.geometry(window)
        fx, fy, fw, fh = self.frame_of(window)
        strips = [(fx, fy, fw, y - fy), (fx, y + h, fw, fy + fh - y - h),
                  (fx, y, x - fx, h), (x + w, y, fx + fw - x - w, h)]
        return [strip for strip in strips if strip[2] > 0 and strip[3] > 0]

    def top_of(self, window):
        """The root child holding the window (its frame under a window manager)."""
        while True:
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                               self.run("xwininfo", "-id", str(window), "-tree")).group(1)
            if "(the root window)" in self.run("xwininfo", "-id", parent):
                return window
            window = int(parent, 16)

    def active_window(self):
        return self.run("xprop", "-root", "_NET_ACTIVE_WINDOW").partition("#")[2].strip()

    def click(self, x, y, button=1):
        self.run("xdotool", "mousemove", str(x), str(y), "click", str(button))


class ClickLog:
    def __init__(self, session, title, geometry, color):
        self.path = os.path.join(session.out, f"{session.name}-{title}.log")
        session.start([os.path.join(session.out, "clicklog"), "--title", title, "--geometry",
                       geometry, "--color", color], log=self.path)
        ready = wait_for(f"window {title}", lambda: re.search(r"ready (0x[0-9a-f]+)", self.text()))
        self.window = int(ready.group(1), 16)

    def text(self):
        with open(self.path) as log:
            return log.read()

    def mark(self):
        self.seen = len(self.text())

    def since_mark(self):
        return self.text()[self.seen:]

    def input_since_mark(self):
        return [line for line in self.since_mark().splitlines()
                if line.startswith(("press", "release", "key"))]


def check_no_input(beneath):
    for log in beneath:
        received = log.input_since_mark()
        check(not received, f"input reached a window beneath: {received}")


def build_clicklog(out):
    binary = os.path.join(out, "clicklog")
    subprocess.run(["g++", "-std=c++20", "-O1", "-Wall", "-Wextra", "-Werror",
                    os.path.join(HERE, "clicklog.cpp"), "-o", binary, "-lX11"], check=True)


def prove(session, probe):
    width, height = map(int, session.size.split("x"))
    beneath = [ClickLog(session, "Beneath", "600x400+60+60", "3a8fd0")]
    if session.monitors == 2:
        beneath.append(ClickLog(session, "Beneath2", "500x350+1300+200", "d08f3a"))
    session.click(300, 300)  # the window beneath is the active one
    time.sleep(0.3)
    active = session.active_window()
    before = session.shot("1-before")
    for log in beneath:
        log.mark()

    # The cover alone.
    program = session.start(probe, log=os.path.join(session.out, f"{session.name}-probe.log"),
                            stdin=subprocess.PIPE)
    cover = wait_for("the cover", lambda: next(
        (w for w, name in session.root_children() if name == "FrmTrans"), None))
    info = session.info(cover)
    check("Class: InputOnly" in info, "the cover is not an InputOnly window")
    check("Override Redirect State: yes" in info, "the cover is not override-redirect")
    check(session.geometry(cover) == (0, 0, width, height),
          f"the cover {session.geometry(cover)} does not span the root {width}x{height}")
    if session.wm:
        check(f"{cover:#x}" not in session.run("xprop", "-root", "_NET_CLIENT_LIST"),
              "the window manager lists the cover as a client")
    covered = session.shot("2-cover")
    check(session.differing_pixels(before, covered) == 0, "the screen changed under the cover")
    targets = [(300, 300), (width - 20, height - 20)]
    if session.monitors == 2:
        targets.append((1500, 400))
    for x, y in targets:
        session.click(x, y, 1)
        session.click(x, y, 3)  # on the bare desktop this would open the window manager's menu
    time.sleep(0.3)
    check(session.differing_pixels(before, session.shot("3-cover-clicked")) == 0,
          "clicks on the cover changed the screen")
    check_no_input(beneath)
    check(session.active_window() == active, "showing the cover changed the active window")
    check(all("focus out" not in log.since_mark() for log in beneath),
          "a window beneath lost the focus")

    # The dialog above it.
    program.stdin.write("dialog\n")
    program.stdin.flush()
    dialog = int(wait_for("the dialog", lambda: session.run(
        "xdotool", "search", "--onlyvisible", "--name", f"^{DIALOG_TITLE}$").split())[0])
    time.sleep(0.5)
    order = [w for w, _ in session.root_children()]
    check(order.index(session.top_of(dialog)) > order.index(cover),
          "the dialog lies below the cover")
    with_dialog = session.shot("4-dialog")
    # The dialog is active now, so the window manager draws the frames beneath inactive.
    masks = [session.frame_of(dialog)]
    for log in beneath:
        masks += session.decoration_of(log.window)
    check(session.differing_pixels(before, with_dialog, masks) == 0,
          "pixels outside the dialog changed while it was shown")
    for x, y in targets:
        session.click(x, y)
    session.run("xdotool", "key", "x")
    time.sleep(0.3)
    check_no_input(beneath)
    check(session.run("xdotool", "getwindowfocus").split() == [str(dialog)],
          "the dialog does not have the keyboard focus")
    x, y, w, h = session.geometry(dialog)
    session.click(x + w // 2, y + h // 2)
    wait_for("the cover to go", lambda: all(
        name != "FrmTrans" for _, name in session.root_children()))

    # Input is back to normal.
    time.sleep(0.3)
    for log in beneath:
        log.mark()
    session.click(300, 300)
    time.sleep(0.3)
    check("press 1 300 300" in beneath[0].since_mark(), "clicks do not reach the desktop after")
    after = session.shot("5-after")
    return session.differing_pixels(before, after)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="keep screenshots and logs here")
    parser.add_argument("--settings", default=",".join(SETTINGS))
    parser.add_argument("probe", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.probe:
        parser.error("give the probe program to run")
    out = args.out or tempfile.mkdtemp(prefix="cover-")
    os.makedirs(out, exist_ok=True)
    build_clicklog(out)
    failed = 0
    for name in args.settings.split(","):
        try:
            with Session(name, out) as session:
                residue = prove(session, args.probe)
            note = "" if residue == 0 else f" ({residue} pixels differ after, window manager's own)"
            print(f"ok    {name}{note}")
        except Failure as failure:
            print(f"FAIL  {name}: {failure}")
            failed += 1
    if args.out or failed:
        print(f"screenshots and logs in {out}")
    else:
        shutil.rmtree(out)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
