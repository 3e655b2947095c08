"""The format dialog of the real program, from outside, through a whole run in each
setting: its title from the moment it is mapped, its place and size, that it stays on top,
the machine's real capacity, the bar's progress, the refused Cancel and closes, and Close
once the run is over; and the screen cover (harness/cover.py) before and after. Under the
window manager the same run also moves the setup window during the countdown and ends in
the about box."""

import os
import time
import unittest

from harness.about_box import AboutBoxRun
from harness.cover import CoverChecks
from harness.jestro import FORMAT, FORMAT_BUTTON2, FORMAT_FORM
from harness.program import Program, throwaway_env
from harness.whole_run import WholeRun
from harness.x11 import Rect
from harness.xclient import TitleWatch, clipboard_text

CLIENT_SIZE = FORMAT_FORM.size
PLACE = FORMAT_FORM.place  # where the program puts its window (the frame, under a manager)
PROGRESS_BAR = FORMAT_FORM["PBFormat"].rect
_capacity = FORMAT_FORM["CBSize"].rect
CAPACITY_BOX = (_capacity.x + _capacity.width // 2, _capacity.y + _capacity.height // 2)
# The options below the capacity box, left of the buttons, above the status, with their
# captions and a few pixels' margin: nothing in there changes after the first tick locks them.
_types, _buttons, _status = (FORMAT_FORM[name].rect for name in ("RadioGroup1", "Button1",
                                                                  "LblStatus"))
OPTIONS = Rect(0, _types.y - 6, _buttons.x - 3, _status.y - 5 - (_types.y - 6))
NAVY = "#000080"
# The bar drops back to 0 on the 21st 2000 ms tick, 42 s after the show.
RUN_ENDS_S = (38.0, 60.0)
# Until then a click on Cancel must be refused; ticks come late on a busy machine, never
# early, so up to here the run is surely still going.
SURELY_RUNNING_S = 36.0
SAMPLE_EVERY_S = 1.0


def capacity_text():
    """What the dialog has to show for this machine: the system volume's total size."""
    volume = os.statvfs("/")
    return f"{volume.f_blocks * volume.f_frsize // 1024 // 1024} Mb"


class FormatDialogScenario:
    """The whole run with the format dialog looked at closely; the settings are the
    subclasses'."""

    move_by = None  # the setup window dragged by this during the countdown
    ends_in_the_about_box = False

    def test_format_dialog_through_a_whole_run(self):
        self.cover_desktop()
        watch = TitleWatch(self.x.display).start()
        self.addCleanup(watch.stop)
        place = self.countdown("click", move_by=self.move_by)
        dialog = self.window(FORMAT)
        self.check_title_from_the_mapping(watch, dialog)
        self.check_the_cover(dialog)
        self.check_place_and_size(dialog)
        self.check_stays_on_top(dialog)
        samples = self.watch_the_bar_and_refuse_cancel(dialog)
        self.check_the_bar(samples)
        self.check_capacity(dialog)
        with self.step("the title never changed while the dialog was shown"):
            self.assertEqual(watch.shown_titles(dialog), [FORMAT])
        if self.ends_in_the_about_box:
            setup = self.closing_message(place, close_how=FORMAT_BUTTON2)
            self.after_the_format_dialog()
            self.about_and_the_smiley_open_it_the_dedication_slides_in_ok_resets_it(setup)
        else:
            self.finish(place, close_how=FORMAT_BUTTON2)

    def after_the_format_dialog(self):
        self.check_the_cover_gone()

    def check_title_from_the_mapping(self, watch, dialog):
        with self.step(f'titled exactly "{FORMAT}" from the moment it is mapped'):
            if not watch.watched_before_mapped(dialog):
                # Only on a very busy machine; the titles are then known from a moment later.
                self.log("the title watch began only after the dialog was mapped")
            self.assertEqual(watch.shown_titles(dialog), [FORMAT])

    def check_place_and_size(self, dialog):
        with self.step(f"client {CLIENT_SIZE[0]}x{CLIENT_SIZE[1]}, window at {PLACE} as asked"):
            client = self.x.client_rect(dialog)
            outer = self.x.client_rect(self.x.frame(dialog))
            self.log(f"client {client}, frame {outer}")
            self.assertEqual((client.width, client.height), CLIENT_SIZE)
            self.assertEqual((outer.x, outer.y), PLACE)
            hints = self.x.frame_hints(dialog)
            self.assertEqual(hints["position"], PLACE, hints)

    def check_stays_on_top(self, dialog):
        with self.step("asks to stay above other windows"):
            self.assertIn("_NET_WM_STATE_ABOVE", self.x.net_wm_state(dialog))
        if not self.window_manager:
            return  # without a manager nothing keeps any window above another
        with self.step("a window raised and focused later stays below it"):
            # After the first tick has locked the options they stay as they are.
            self.wait_until(lambda: self.colours_shown(dialog, "first tick", PROGRESS_BAR)
                            .get(NAVY, 0), 10, "the first step of the bar")
            before = self.colours_shown(dialog, "before another window", OPTIONS)
            client = self.x.client_rect(dialog)
            # Wide enough to stick out on the right, so the shot shows it is there.
            other = Program(["xmessage", "-geometry", f"+{client.x + 200}+{client.y + 80}",
                             "a window raised above everything, or so it thinks"],
                            throwaway_env(self.artifacts / "home", self.x.display),
                            self.artifacts, "xmessage").start()
            self.addCleanup(other.stop)
            window = self.wait_until(lambda: self.x.visible_windows("xmessage"), 10,
                                     "a visible xmessage")[0]
            self.x.run("xdotool", "windowactivate", "--sync", str(window))
            self.x.run("xdotool", "windowraise", str(window))
            order = self.x.stacking()
            self.assertLess(order.index(window), order.index(dialog), order)
            after = self.colours_shown(dialog, "after another window", OPTIONS)
            self.assertEqual(after, before)
            other.stop()

    def watch_the_bar_and_refuse_cancel(self, dialog):
        """Navy pixels in the bar, sampled until the run is over (the bar back at 0);
        meanwhile Cancel and, under a manager, the close box and Alt+F4 are refused."""
        refusals = ["Cancel", "close box", "alt+F4"] if self.window_manager else ["Cancel"]
        samples = []
        with self.step("the bar grows until the run is over; closes are refused meanwhile"):
            while True:
                elapsed = time.monotonic() - self.format_shown
                navy = self.colours_shown(dialog, f"bar at {elapsed:.0f} s", PROGRESS_BAR)
                samples.append((elapsed, navy.get(NAVY, 0)))
                if samples[-1][1] == 0 and any(count for _, count in samples):
                    return samples
                self.assertLess(elapsed, RUN_ENDS_S[1], f"the run is not over: {samples}")
                if samples[-1][1] and elapsed < SURELY_RUNNING_S:
                    how = refusals[len(samples) % len(refusals)]
                    self.request_close(dialog, FORMAT_BUTTON2 if how == "Cancel" else how)
                    # Watched until the next sample: a close given in late still shows.
                    self.still_shown(FORMAT, SAMPLE_EVERY_S)
                else:
                    time.sleep(SAMPLE_EVERY_S)

    def check_the_bar(self, samples):
        with self.step("the bar advanced step by step to full, then the run ended in time"):
            self.log("navy pixels in the bar: " +
                     ", ".join(f"{at:.1f} s: {count}" for at, count in samples))
            counts = [count for _, count in samples[:-1]]
            self.assertEqual(counts, sorted(counts), "the bar went back during the run")
            steps = sorted(set(counts) - {0})
            self.assertGreaterEqual(len(steps), 10, f"too few distinct positions: {steps}")
            # Full, the blocks fill some three quarters of the bar (its frame and the gaps
            # between blocks stay grey).
            area = PROGRESS_BAR.width * PROGRESS_BAR.height
            self.assertGreaterEqual(steps[-1], area * 2 // 3, "the bar never got near full")
            ended = samples[-1][0]
            self.log(f"the bar was back at 0 after {ended:.1f} s")
            self.assertGreaterEqual(ended, RUN_ENDS_S[0])

    def check_capacity(self, dialog):
        # The text is read back as the program hands it out: select all in the (now
        # unlocked) box and copy, which types nothing into it.
        with self.step("the capacity box shows the system volume's size"):
            self.x.click_client(dialog, *CAPACITY_BOX)
            self.wait_focused(dialog)

            def copied():
                self.x.key("ctrl+a", "ctrl+c")
                return clipboard_text(self.x.display)

            shown = self.wait_until(copied, 5, "the capacity text on the clipboard")
            self.assertEqual(shown, self.system_volume_size())

    def system_volume_size(self):
        """The capacity text for the system volume the program sees."""
        return capacity_text()


class FormatDialogBare(FormatDialogScenario, CoverChecks, WholeRun):
    window_manager = False


class FormatDialogOpenbox(FormatDialogScenario, CoverChecks, AboutBoxRun):
    window_manager = True
    move_by = (-150, 120)
    ends_in_the_about_box = True


class FormatDialogComposited(FormatDialogScenario, CoverChecks, WholeRun):
    """A wide screen split into two monitors: the cover spans both."""

    window_manager = True
    compositor = "picom"
    monitors = 2
    screen_size = (2048, 768)


if __name__ == "__main__":
    unittest.main()
