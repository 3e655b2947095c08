"""Clients of the test's own on the X server, through Xlib: a watch on every top-level
window's title from the moment it is mapped (a title shown for an instant is caught where
a poll would miss it), and the text on the clipboard."""

import ctypes
import select
import threading
import time

_x = ctypes.CDLL("libX11.so.6")
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x.XFree.argtypes = [ctypes.c_void_p]
_x.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


_x.XCreateSimpleWindow.restype = ctypes.c_ulong
_x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                   ctypes.c_ulong]
_x.XConvertSelection.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                 ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
_x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                    ctypes.POINTER(_WindowAttributes)]

# A window destroyed between an event and our question about it is no error here; the
# default handler would end the test process.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda *_: 0)
_x.XSetErrorHandler(_ERROR_HANDLER)

CREATE_NOTIFY, UNMAP_NOTIFY, MAP_NOTIFY, REPARENT_NOTIFY, PROPERTY_NOTIFY = 16, 18, 19, 21, 28
SELECTION_NOTIFY = 31
STRUCTURE_NOTIFY, SUBSTRUCTURE_NOTIFY, PROPERTY_CHANGE = 1 << 17, 1 << 19, 1 << 22
IS_UNMAPPED = 0


class TitleWatch:
    """Start it before the program. Afterwards `shown_titles(window)` lists the window's
    name as read at each mapping and at every change of it while mapped;
    `watched_before_mapped` says whether the watch began while the window was still
    unmapped (else its first title on the screen cannot be known)."""

    def __init__(self, display_name):
        self._display = _x.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f"cannot open display {display_name}")
        atom = lambda name: _x.XInternAtom(self._display, name, 0)
        self._names = {atom(b"_NET_WM_NAME"), atom(b"WM_NAME")}
        self._net_wm_name = atom(b"_NET_WM_NAME")
        self._root = _x.XDefaultRootWindow(self._display)
        self._frames = {}  # frame -> client
        self._windows = {}  # client -> its record
        self._lock = threading.Lock()
        self._stop = threading.Event()
        _x.XSelectInput(self._display, self._root, SUBSTRUCTURE_NOTIFY)
        self._thread = threading.Thread(target=self._run, daemon=True)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self._stop.set()
        self._thread.join(5)
        if not self._thread.is_alive():
            _x.XCloseDisplay(self._display)

    # -- results ------------------------------------------------------------------------

    def record(self, window):
        with self._lock:
            found = self._windows.get(window)
            return dict(found) if found else None

    def shown_titles(self, window):
        found = self.record(window)
        return list(found["shown"]) if found else []

    def watched_before_mapped(self, window):
        found = self.record(window)
        return bool(found and found["watched_unmapped"])

    # -- the watch ----------------------------------------------------------------------

    def _run(self):
        fd = _x.XConnectionNumber(self._display)
        event = (ctypes.c_long * 24)()
        while not self._stop.is_set():
            if not _x.XPending(self._display):
                try:
                    select.select([fd], [], [], 0.1)
                except (OSError, ValueError):
                    return
                if not _x.XPending(self._display):
                    continue
            _x.XNextEvent(self._display, event)
            kind = event[0] & 0xFFFFFFFF
            with self._lock:
                self._handle(kind, event)

    def _handle(self, kind, event):
        if kind == CREATE_NOTIFY and event[4] == self._root:
            self._watch(event[5])
        elif kind == REPARENT_NOTIFY and event[5] in self._windows:
            self._frames[event[6]] = event[5]
        elif kind == MAP_NOTIFY:
            client = self._frames.get(event[5], event[5])
            found = self._windows.get(client)
            if found is not None and not found["mapped"]:
                found["mapped"] = True
                found["shown"].append(self._title(client))
        elif kind == UNMAP_NOTIFY:
            client = self._frames.get(event[5], event[5])
            if client in self._windows:
                self._windows[client]["mapped"] = False
        elif kind == PROPERTY_NOTIFY and event[5] in self._names:
            found = self._windows.get(event[4])
            if found is not None and found["mapped"]:
                found["shown"].append(self._title(event[4]))

    def _watch(self, window):
        _x.XSelectInput(self._display, window, STRUCTURE_NOTIFY | PROPERTY_CHANGE)
        attributes = _WindowAttributes()
        unmapped = (_x.XGetWindowAttributes(self._display, window, ctypes.byref(attributes))
                    and attributes.map_state == IS_UNMAPPED)
        # Too late to see its first mapping: the first title seen is what it shows now.
        self._windows[window] = {"watched_unmapped": bool(unmapped), "mapped": not unmapped,
                                 "shown": [] if unmapped else [self._title(window)]}

    def _title(self, window):
        for atom in (self._net_wm_name, *self._names - {self._net_wm_name}):
            value = self._property(window, atom)
            if value is not None:
                return value
        return None

    def _property(self, window, atom):
        return _property(self._display, window, atom)


def _property(display, window, atom):
    """The property's bytes as text, or None when the window does not have it."""
    kind, size = ctypes.c_ulong(), ctypes.c_int()
    count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
    status = _x.XGetWindowProperty(display, window, atom, 0, 4096, 0, 0, ctypes.byref(kind),
                                   ctypes.byref(size), ctypes.byref(count), ctypes.byref(after),
                                   ctypes.byref(data))
    if status != 0 or not kind.value:
        if data.value:
            _x.XFree(data)
        return None
    value = ctypes.string_at(data, count.value).decode("utf-8", "replace")
    _x.XFree(data)
    return value


def clipboard_text(display_name, timeout_s=5):
    """What the owner of the clipboard hands out as UTF-8 text, or None if nobody owns it."""
    display = _x.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        atom = lambda name: _x.XInternAtom(display, name, 0)
        window = _x.XCreateSimpleWindow(display, _x.XDefaultRootWindow(display), 0, 0, 1, 1,
                                        0, 0, 0)
        target = atom(b"JESTRO_E2E_CLIPBOARD")
        _x.XConvertSelection(display, atom(b"CLIPBOARD"), atom(b"UTF8_STRING"), target, window, 0)
        event = (ctypes.c_long * 24)()
        deadline = time.monotonic() + timeout_s
        fd = _x.XConnectionNumber(display)
        while time.monotonic() < deadline:
            if not _x.XPending(display):
                select.select([fd], [], [], 0.1)
                continue
            _x.XNextEvent(display, event)
            # XSelectionEvent: requestor, selection, target, property (None: refused), time
            if event[0] & 0xFFFFFFFF == SELECTION_NOTIFY and event[4] == window:
                return _property(display, window, target) if event[7] else None
        raise RuntimeError(f"no answer from the clipboard's owner within {timeout_s} s")
    finally:
        _x.XCloseDisplay(display)
