"""Clients of the test's own on the X server: a watch on every top-level window's title from
the moment it is mapped (a title shown for an instant is caught where a poll would miss
it), and the text on the clipboard."""

import select
import threading
import time

from Xlib import X, display, error


def _open(display_name):
    try:
        connection = display.Display(display_name)
    except Exception as failure:
        raise RuntimeError(f"cannot open display {display_name}: {failure}") from failure
    # A window destroyed between an event and our question about it is no error here.
    connection.set_error_handler(lambda *_: None)
    return connection


def _text(connection, window, atom):
    """The property's bytes as text, or None when the window does not have it."""
    try:
        found = connection.create_resource_object("window", window).get_full_property(
            atom, X.AnyPropertyType)
    except error.XError:
        return None
    if found is None:
        return None
    value = found.value
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)


class TitleWatch:
    """Start it before the program. Afterwards `shown_titles(window)` lists the window's
    name as read at each mapping and at every change of it while mapped;
    `watched_before_mapped` says whether the watch began while the window was still
    unmapped (else its first title on the screen cannot be known)."""

    def __init__(self, display_name):
        self._display = _open(display_name)
        self._net_wm_name = self._display.intern_atom("_NET_WM_NAME")
        self._wm_name = self._display.intern_atom("WM_NAME")
        self._root = self._display.screen().root
        self._frames = {}  # frame -> client
        self._windows = {}  # client -> its record
        self._lock = threading.Lock()
        self._stop = threading.Event()
        self._root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self._display.sync()
        self._thread = threading.Thread(target=self._run, daemon=True)

    def start(self):
        self._thread.start()
        return self

    def stop(self):
        self._stop.set()
        self._thread.join(5)
        if not self._thread.is_alive():
            try:
                self._display.close()
            except Exception:  # the server may be gone
                pass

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
        while not self._stop.is_set():
            try:
                if not self._display.pending_events():
                    select.select([self._display.fileno()], [], [], 0.1)
                    if not self._display.pending_events():
                        continue
                event = self._display.next_event()
            except (OSError, ValueError, error.ConnectionClosedError):
                return
            with self._lock:
                self._handle(event)

    def _handle(self, event):
        if event.type == X.CreateNotify and event.parent.id == self._root.id:
            self._watch(event.window)
        elif event.type == X.ReparentNotify and event.window.id in self._windows:
            self._frames[event.parent.id] = event.window.id
        elif event.type == X.MapNotify:
            client = self._frames.get(event.window.id, event.window.id)
            found = self._windows.get(client)
            if found is not None and not found["mapped"]:
                found["mapped"] = True
                found["shown"].append(self._title(client))
        elif event.type == X.UnmapNotify:
            client = self._frames.get(event.window.id, event.window.id)
            if client in self._windows:
                self._windows[client]["mapped"] = False
        elif event.type == X.PropertyNotify and event.atom in (self._net_wm_name, self._wm_name):
            found = self._windows.get(event.window.id)
            if found is not None and found["mapped"]:
                found["shown"].append(self._title(event.window.id))

    def _watch(self, window):
        try:
            window.change_attributes(event_mask=X.StructureNotifyMask | X.PropertyChangeMask)
            unmapped = window.get_attributes().map_state == X.IsUnmapped
        except error.XError:
            return  # gone already
        # Too late to see its first mapping: the first title seen is what it shows now.
        self._windows[window.id] = {"watched_unmapped": unmapped, "mapped": not unmapped,
                                    "shown": [] if unmapped else [self._title(window.id)]}

    def _title(self, window):
        for atom in (self._net_wm_name, self._wm_name):
            value = _text(self._display, window, atom)
            if value is not None:
                return value
        return None


def clipboard_text(display_name, timeout_s=5):
    """What the owner of the clipboard hands out as UTF-8 text, or None if nobody owns it."""
    connection = _open(display_name)
    try:
        root = connection.screen().root
        window = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        target = connection.intern_atom("JESTRO_E2E_CLIPBOARD")
        window.convert_selection(connection.intern_atom("CLIPBOARD"),
                                 connection.intern_atom("UTF8_STRING"), target, X.CurrentTime)
        connection.flush()
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            if not connection.pending_events():
                select.select([connection.fileno()], [], [], 0.1)
                continue
            event = connection.next_event()
            if event.type == X.SelectionNotify and event.requestor.id == window.id:
                return None if event.property == X.NONE else _text(connection, window.id, target)
        raise RuntimeError(f"no answer from the clipboard's owner within {timeout_s} s")
    finally:
        connection.close()
