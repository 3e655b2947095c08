"""The whole prank under each window manager people run, and under none: the refused
closes, the dialog staying on top over the cover, and whatever the window manager offers
to hide a window (iconify, roll up, another desktop; the frame's button and the window
menu where it has them) undone at once while the cover is up; the setup window back in
view and focused after the run, from whatever state it was left in; the focus back on
the setup window after the about box."""

import time
import unittest

from harness.in_view import (IN_VIEW_WITHIN_S, InViewWatch, Pager, WindowState, cover_viewable,
                             desktops, placed)
from harness.jestro import ABOUT, COVER_TITLE, FORMAT, SETUP
from harness.case import POLL_S
from harness.whole_run import AT_ONCE_S, COUNTDOWN_S, WATCH_S, WholeRun
from test_format_dialog import FormatDialogScenario

# The watch samples the X server's state; what it sees lags the screen by up to this much.
SAMPLING_S = 0.25
BACK_IN_VIEW_S = 3  # when the test looks; the watch holds the program to half a second
WINDOW_MANAGER_ACTS_S = 0.25
SOON_S = 10  # a busy machine's "at once"


class UnderWindowManager(WholeRun):
    window_manager = False
    # What is done to the setup window during the countdown; it must come back anyway.
    setup_hidden_by = ("iconified",)

    check_stays_on_top = FormatDialogScenario.check_stays_on_top

    def request_close(self, window, how):
        # Only openbox's frame buttons are windows the harness can find; every close box
        # asks through the window manager as this pager request does.
        if how == "close box" and not self.window_manager_name().startswith("openbox"):
            Pager(self.x).close(window)
        else:
            super().request_close(window, how)

    def test_nothing_leaves_the_cover_up_without_the_dialog_in_view(self):
        self.pager = Pager(self.x)
        watch = InViewWatch(self.x).start()
        self.addCleanup(watch.stop)
        if self.window_manager:
            with self.step("two desktops at least"):
                if desktops(self.x) < 2:
                    self.x.run("wmctrl", "-n", "2")
                self.wait_until(lambda: desktops(self.x) >= 2, AT_ONCE_S, "a second desktop")

        setup = self.countdown_with_the_setup_window_hidden()
        dialog = self.dialog_over_the_cover()
        if self.window_manager:
            for how in ("close box", "alt+F4"):
                with self.step(f"{how} on the dialog changes nothing"):
                    self.request_close(dialog, how)
                    self.still_shown(FORMAT, WATCH_S)
            self.check_stays_on_top(dialog)
        for what, act in self.attacks(dialog):
            with self.step(f"{what}: undone at once, the dialog in view, focused, on top"):
                act()
                # The window manager acts on the request a moment later: a look at once
                # would find the dialog in view before it.
                time.sleep(WINDOW_MANAGER_ACTS_S)
                self.wait_until(lambda: self.in_view_and_focused(dialog) and self.on_top(dialog),
                                BACK_IN_VIEW_S,
                                f"the dialog back in view: {WindowState(self.x, dialog)}")
                self.assertTrue(cover_viewable(self.x), "the cover went down for good")

        if self.window_manager:
            self.check_full_screen_and_back(dialog)
        else:
            self.check_the_cover_steps_down_while_the_dialog_cannot_come_back(dialog)

        with self.step("the dialog is closed once it accepts"):
            self.close_format_dialog_once_it_accepts()
        with self.step("the cover was never up without the dialog in view for long"):
            watch.stop()
            self.log(f"{watch.samples} samples; longest stretch without the dialog in view: "
                     f"{watch.longest_s:.2f} s")
            self.assertTrue(watch.cover_seen)
            self.assertLessEqual(watch.longest_s, IN_VIEW_WITHIN_S + SAMPLING_S)
        with self.step("the setup window is back in view, on this desktop, with the focus"):
            self.wait_until(lambda: self.in_view_and_focused(setup), SOON_S,
                            f"the setup window in view: {WindowState(self.x, setup)}")
        with self.step("Enter opens the about box, Enter closes it, and again: the focus is "
                       "back on the setup window each time"):
            for _ in range(2):
                time.sleep(WATCH_S)  # a person reads before pressing a key
                self.x.key("Return")
                about = self.window(ABOUT, timeout_s=SOON_S)
                # Keys typed before the about box has the focus go to the window beneath.
                self.wait_until(lambda: WindowState(self.x, about).focused, SOON_S,
                                "the about box has the keyboard focus")
                self.x.key("Return")
                self.wait_until(lambda: not self.shown(ABOUT) and self.in_view_and_focused(setup),
                                SOON_S, "the about box closed, the setup window focused")
        with self.step("Close ends the process with exit code 0"):
            self.close_ends_it(setup, SOON_S)

    def check_full_screen_and_back(self, dialog):
        """Where the window manager makes the dialog full screen, as icewm's Alt+F11 does,
        it gets its place and size back afterwards."""
        with self.step("full screen and back: the dialog where it was, as large as it was"):
            before = self.x.client_rect(dialog)
            self.pager.change_state(dialog, "add,fullscreen")
            time.sleep(WINDOW_MANAGER_ACTS_S)
            if "FULLSCREEN" not in WindowState(self.x, dialog).states:
                self.log("the window manager keeps the dialog from going full screen")
            self.pager.change_state(dialog, "remove,fullscreen")
            self.wait_until(lambda: self.x.client_rect(dialog) == before, BACK_IN_VIEW_S,
                            f"the dialog at {before}: {self.x.client_rect(dialog)}")

    def check_the_cover_steps_down_while_the_dialog_cannot_come_back(self, dialog):
        """With no window manager, nobody moves the dialog back from the other desktop
        another client says it is on."""
        with self.step("the dialog on a desktop not shown, for good: the cover steps down"):
            self.x.set_cardinal(self.x.root.id, "_NET_CURRENT_DESKTOP", 0)
            self.x.set_cardinal(dialog, "_NET_WM_DESKTOP", 1)
            self.wait_until(lambda: not cover_viewable(self.x), AT_ONCE_S, "the cover is down")
            self.assertTrue(self.program.running())
        with self.step("the dialog back on the desktop shown: the cover is up again"):
            self.x.remove_property(dialog, "_NET_WM_DESKTOP")
            self.wait_until(lambda: cover_viewable(self.x), AT_ONCE_S, "the cover is up")
            self.x.remove_property(self.x.root.id, "_NET_CURRENT_DESKTOP")

    def countdown_with_the_setup_window_hidden(self):
        with self.step("Install pressed"):
            self.jestro()
            setup = self.window(SETUP)
            self.wait_until(lambda: placed(self.x, setup), 10, "the window manager placed it")
            self.start_countdown(setup)
        for how in ("close box", "alt+F4") if self.window_manager else ():
            with self.step(f"{how} on the setup window changes nothing"):
                self.request_close(setup, how)
                time.sleep(WATCH_S)
                # On a slow machine the countdown may be over: the dialog shows instead, a
                # moment after the setup window has gone.
                deadline = time.monotonic() + AT_ONCE_S
                while not (still := self.program.running() and (
                        self.shown(SETUP) or self.shown(FORMAT))) and time.monotonic() < deadline:
                    time.sleep(POLL_S)
                self.assertTrue(still, f"the close was accepted: {WindowState(self.x, setup)}")
        if self.window_manager:
            with self.step(f"the setup window {', then '.join(self.setup_hidden_by)}"):
                for how in self.setup_hidden_by:
                    if self.shown(FORMAT):
                        self.log("too late, the countdown is over: a slow machine")
                        break
                    self.hide_setup_window(setup, how)
                time.sleep(WATCH_S)
                self.log(f"the setup window: {WindowState(self.x, setup)}")
        with self.step("the format dialog shows after the countdown"):
            self.window(FORMAT, timeout_s=COUNTDOWN_S[1] + 2)
            self.format_shown = time.monotonic()
        return setup

    def hide_setup_window(self, setup, how):
        if how == "iconified":
            self.pager.iconify(setup)
        elif how == "rolled up":
            self.pager.roll_up(setup)
        elif how == "sent to desktop 2":
            self.pager.send_to_desktop(setup, 1)
        else:  # "minimised by the frame's button": openbox's, left of maximise and close
            self.x.click(*self.x.title_buttons(setup)[-3].centre)

    def dialog_over_the_cover(self):
        with self.step("the dialog lies above the cover and has the keyboard focus"):
            dialog = self.window(FORMAT)
            self.wait_until(lambda: cover_viewable(self.x), SOON_S, "the cover is up")
            self.wait_until(lambda: self.in_view_and_focused(dialog), SOON_S,
                            "the dialog focused")
            stack = [(window, self.x.title(window)) for window in self.x.children()]
            order = [window for window, _ in stack]
            cover_at = next(at for at, (_, title) in enumerate(stack) if title == COVER_TITLE)
            self.assertGreater(order.index(self.x.frame(dialog)), cover_at, stack)
        return dialog

    def on_top(self, window):
        """Kept above other windows: another window raised later stays beneath."""
        states = WindowState(self.x, window).states
        return "ABOVE" in states and "BELOW" not in states

    def in_view_and_focused(self, window):
        state = WindowState(self.x, window)
        return state.in_view and state.focused

    def attacks(self, dialog):
        """What can hide the dialog here, each a (description, action)."""
        if not self.window_manager:
            return [("another client unmaps the dialog",
                     lambda: self.x.unmap(dialog))]
        other = lambda: 1 - (WindowState(self.x, dialog).current or 0)
        return [
            ("iconified, as a taskbar or the frame's minimise button does",
             lambda: self.pager.iconify(dialog)),
            ("rolled up", lambda: self.pager.roll_up(dialog)),
            ("sent to the other desktop", lambda: self.pager.send_to_desktop(dialog, other())),
            ("the other desktop shown", lambda: self.pager.switch_to_desktop(other())),
            ("no longer always on top", lambda: self.pager.change_state(dialog, "remove,above")),
            ("always below other windows", lambda: self.pager.change_state(dialog, "add,below")),
        ]


class WmOpenboxDebian(UnderWindowManager):
    """Its own settings: a minimise button on every frame and the Alt+Space window menu."""

    window_manager = "openbox-debian"
    setup_hidden_by = ("minimised by the frame's button",)

    def attacks(self, dialog):
        def menu(*keys):
            def choose():
                self.x.key("alt+space")
                time.sleep(0.3)
                self.x.key(*keys)
            return choose

        # The frame: icon, then minimise, maximise and close at the right.
        minimise = lambda: self.x.click(*self.x.title_buttons(dialog)[-3].centre)
        return [("the frame's minimise button", minimise),
                ("Alt+Space, Iconify", menu("i")),
                ("Alt+Space, Roll up/down", menu("r")),
                ("Alt+Space, Send to desktop, desktop 2", menu("s", "Down", "Return")),
                ("Alt+Space, Layer, Always on bottom", menu("l", "Down", "Down", "Return")),
                *super().attacks(dialog)]


class WmNone(UnderWindowManager):
    """No window manager."""


class WmXfwm4(UnderWindowManager):
    window_manager = "xfwm4"


class WmKWin(UnderWindowManager):
    window_manager = "kwin_x11"


class WmMetacity(UnderWindowManager):
    window_manager = "metacity"
    setup_hidden_by = ("rolled up", "sent to desktop 2")


class WmIceWM(UnderWindowManager):
    window_manager = "icewm"


del UnderWindowManager  # only its settings run

if __name__ == "__main__":
    unittest.main()
