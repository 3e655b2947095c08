// The format dialog along its timelines: the progress script, its guards and restarts.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "forms/cTrans.h"
#include "jestro_fixture.h"
#include "vcl/input.h"

using namespace vcl;
namespace person = vcl::headless;

namespace {

// Install at 0; the setup window's third tick shows the dialog.
constexpr std::int64_t kShow = 3000;
constexpr std::int64_t kInterval = 2000;
constexpr int kTicks = 21;
// Tick 0 is the moment the timer is enabled, so with a start at 3000 the first tick is at 5000 and
// the last, tick 21, at 3000 + 42,000 = 45,000.
constexpr std::int64_t TickTime(std::int64_t run_start, int tick) {
  return run_start + tick * kInterval;
}

// Only queues the click; nothing happens until the test runs the clock.
void Install(Jestro& run) {
  run.At(0, [] { person::Click(*FrmMain->Button1); });
}

// What a person can see or use in the dialog at one moment, plus the timer. `locked` covers the
// option controls and Button1 together; Button2 has fields of its own because it changes
// separately.
struct DialogState {
  int position;
  const char* status;
  bool locked;
  const char* button2;
  bool button2_enabled;
  bool timer;
};

constexpr DialogState kReady{0, "Initializing...", false, "&Close", false, true};
constexpr DialogState kFinished{0, "", false, "&Close", true, false};
// A restart differs from the first showing: the status stays empty and Button2 stays enabled, so
// until its first tick a restarted dialog can still be closed.
constexpr DialogState kRestarted{0, "", false, "&Close", true, true};

// The state when each tick of a run is over.
constexpr DialogState Running(int position, const char* status) {
  // Button2 is enabled during a run, yet closing is refused; the enabled state alone doesn't tell
  // whether the dialog can be left.
  return {position, status, true, "Cancel", true, true};
}
// The index is the number of ticks passed, and entry 0 is the state before the first, hence kTicks
// + 1 entries. The bar stands at 5 x tick, the status changes at ticks 3 and 18, tick 20 fills the
// bar at 100, and tick 21 resets it and unlocks the dialog.
const std::array<DialogState, kTicks + 1> kScript = {{
    kReady,
    Running(5, "Initializing..."),
    Running(10, "Initializing..."),
    Running(15, "Formatting..."),
    Running(20, "Formatting..."),
    Running(25, "Formatting..."),
    Running(30, "Formatting..."),
    Running(35, "Formatting..."),
    Running(40, "Formatting..."),
    Running(45, "Formatting..."),
    Running(50, "Formatting..."),
    Running(55, "Formatting..."),
    Running(60, "Formatting..."),
    Running(65, "Formatting..."),
    Running(70, "Formatting..."),
    Running(75, "Formatting..."),
    Running(80, "Formatting..."),
    Running(85, "Formatting..."),
    Running(90, "Creating file system..."),
    Running(95, "Creating file system..."),
    Running(100, "Creating file system..."),
    kFinished,
}};

// Built afresh on each call because FrmFormat belongs to the current Jestro, and some tests create
// several one after another.
std::vector<TControl*> OptionControls() {
  return {FrmFormat->CBSize, FrmFormat->RadioGroup1, FrmFormat->Edit1,  FrmFormat->CB1,
          FrmFormat->CB2,    FrmFormat->CB3,         FrmFormat->Button1};
}

void ExpectState(const DialogState& expected, const std::string& when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(FrmFormat->PBFormat->Position(), expected.position);
  EXPECT_EQ(FrmFormat->LblStatus->Caption(), expected.status);
  for (TControl* option : OptionControls())
    EXPECT_EQ(option->Enabled(), !expected.locked) << option->Name();
  EXPECT_EQ(FrmFormat->Button2->Caption(), expected.button2);
  EXPECT_EQ(FrmFormat->Button2->Enabled(), expected.button2_enabled);
  EXPECT_EQ(FrmFormat->Timer1->Enabled(), expected.timer);
  // The lock disables the controls one by one, so the group box around some of them and the
  // progress bar stay enabled throughout.
  EXPECT_TRUE(FrmFormat->GroupBox1->Enabled());
  EXPECT_TRUE(FrmFormat->PBFormat->Enabled());
}

// Checks every tick of a run whose timer was enabled at `run_start`: nothing moves
// a millisecond early, each tick leaves the scripted state, and none follows the last.
void ExpectRun(Jestro& run, std::int64_t run_start) {
  // The checks are only scheduled here, so the caller must run the clock afterwards, to kTicks + 6
  // intervals if the final check is to be reached. Any run can be checked, first or restarted:
  // entry 0 of the script is used only for its position, which is 0 in both cases.
  for (int tick = 1; tick <= kTicks; ++tick) {
    const std::int64_t at = TickTime(run_start, tick);
    const int before = kScript[std::size_t(tick - 1)].position;
    // `before` and `tick` are captured by value because the callback runs long after this loop has
    // ended.
    run.At(at - 1, [before, tick] {
      EXPECT_EQ(FrmFormat->PBFormat->Position(), before) << "just before tick " << tick;
    });
    // This relies on a callback due in the same millisecond as a tick seeing the state after that
    // tick, while the one a millisecond earlier sees the state before it.
    run.At(at, [&run, at, tick] {
      EXPECT_EQ(run.Now(), at);
      ExpectState(kScript[std::size_t(tick)], "tick " + std::to_string(tick));
    });
  }
  // Five intervals later a timer left running would have ticked again. The platform is asked too,
  // so the timer must be stopped there and not just marked disabled on the component.
  run.At(TickTime(run_start, kTicks + 5), [&run] {
    ExpectState(kFinished, "long after the last tick");
    EXPECT_FALSE(run.platform.TimerRunning(*FrmFormat->Timer1));
  });
}

void ExpectDialogUp() {
  EXPECT_TRUE(FrmFormat->Visible());
  EXPECT_TRUE(FrmFormat->Modal());
  EXPECT_EQ(Application->ModalForm(), FrmFormat);
}

// The dialog and FrmTrans are both gone, no form is modal, and the setup window is back with its
// closing text.
void ExpectClosingMessage() {
  EXPECT_FALSE(FrmFormat->Visible());
  EXPECT_FALSE(FrmTrans->Visible());
  EXPECT_EQ(Application->ModalForm(), nullptr);
  EXPECT_TRUE(FrmMain->Visible());
  EXPECT_EQ(FrmMain->Label2->Caption(), "I hope that would entertained you.... heh..heh..heh...");
  EXPECT_EQ(FrmMain->Button2->Caption(), "&Close");
}

// `act` looks up the global forms when it is called, so a table of these can be built before any
// Jestro exists and used with each new one.
struct Way {
  const char* name;
  std::function<void()> act;
};

// Every way a person may try to leave the dialog.
const std::vector<Way> kCloses = {
    {"Button2", [] { person::Click(*FrmFormat->Button2); }},
    {"Alt+C", [] { person::Key('C', ssAlt); }},
    {"close box", [] { person::CloseBox(*FrmFormat); }},
    {"Alt+F4", [] { person::AltF4(); }},
};

// Queues Install before the body of the test, so the dialog is due at kShow. Tests that need
// several runs, or must set up the platform before the click is queued, create their own Jestro
// instead.
class FormatDialogTest : public JestroTest {
 protected:
  FormatDialogTest() { Install(*this); }
};

}  // namespace

// Places, sizes and captions are tests/layout_test.cpp's.
TEST(FormatDialog, IsLaidOutAsDesigned) {
  Jestro run;
  const TFrmFormat& form = *FrmFormat;
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  EXPECT_EQ(form.FormStyle(), fsStayOnTop);
  EXPECT_EQ(form.Position(), poDesigned);
  EXPECT_FALSE(form.Visible());

  const std::vector<const TControl*> components = {
      form.Label1,  form.LblStatus, form.CBSize,   form.RadioGroup1, form.Button1,
      form.Button2, form.GroupBox1, form.Label2,   form.Edit1,       form.CB1,
      form.CB2,     form.CB3,       form.PBFormat,
  };
  for (const TControl* control : components) {
    SCOPED_TRACE(control->Name());
    EXPECT_EQ(control->Font(), TFont{});
    // Button2 is the one control here that starts disabled, which keeps the dialog from being
    // closed with it before the first tick.
    EXPECT_EQ(control->Enabled(), control != form.Button2);
  }

  std::vector<std::string> tab_order;
  for (const TWinControl* control : form.TabList()) tab_order.push_back(control->Name());
  EXPECT_EQ(tab_order, (std::vector<std::string>{"CBSize", "RadioGroup1", "Button1", "Button2",
                                                 "Edit1", "CB1", "CB2", "CB3"}));
  // The group box and the progress bar hold places 4 and 5 but are not in the tab list; the
  // group's own controls, Edit1 to CB3, are listed at its place.
  EXPECT_EQ(form.GroupBox1->TabOrder(), 4);
  EXPECT_EQ(form.PBFormat->TabOrder(), 5);

  EXPECT_EQ(form.RadioGroup1->Items(),
            (std::vector<std::string>{"&Quick (Erase)", "&Full", "Copy sytem files &only"}));
  EXPECT_EQ(form.RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(form.CB1->State(), cbChecked);
  EXPECT_EQ(form.CB2->State(), cbUnchecked);
  EXPECT_EQ(form.CB3->State(), cbUnchecked);
  EXPECT_EQ(form.CBSize->ItemHeight(), 13);
  EXPECT_FALSE(form.Button1->Default());
  EXPECT_FALSE(form.Button2->Default());
  // With no modal result of their own, the buttons can't end the modal dialog just by being
  // clicked; closing depends on the form's code.
  EXPECT_EQ(form.Button1->ModalResult(), mrNone);
  EXPECT_EQ(form.Button2->ModalResult(), mrNone);
  EXPECT_EQ(form.PBFormat->Min(), 0);
  EXPECT_EQ(form.PBFormat->Max(), 100);
  EXPECT_EQ(form.PBFormat->Position(), 0);
  EXPECT_FALSE(form.Timer1->Enabled());
  EXPECT_EQ(form.Timer1->Interval(), 2000u);
}

TEST_F(FormatDialogTest, WritesTheTitleAndTheCapacityBeforeItIsDisplayed) {
  std::vector<std::string> seen_while_showing;
  // Wraps the form's handler one millisecond before it is called. The original runs first, so the
  // values are read after it has written them, while the form is still invisible. It is copied
  // into the wrapper because the wrapper outlives this callback.
  At(kShow - 1, [&] {
    TNotifyEvent form_show = FrmFormat->OnShow;
    FrmFormat->OnShow = [&, form_show](TObject* sender) {
      form_show(sender);
      EXPECT_FALSE(FrmFormat->Visible());
      seen_while_showing = {FrmFormat->Caption(), FrmFormat->CBSize->Text()};
    };
  });
  At(kShow, [] {
    ExpectDialogUp();
    EXPECT_EQ(FrmFormat->Left(), 73);
    EXPECT_EQ(FrmFormat->Top(), 25);
    ExpectState(kReady, "shown");
  });
  RunUntil(kShow + 1);
  // The vector starts empty, so this also fails if the wrapper was never called.
  EXPECT_EQ(seen_while_showing, (std::vector<std::string>{"Format - [C:]", "258019 Mb"}));
}

TEST(FormatDialog, ShowsTheCapacityInWholeMegabytes) {
  // Megabytes of 1,048,576 bytes, rounded down: one byte less than that gives 0, and the last
  // size, about 258,019.6, gives 258019. 4,294,967,296 no longer fits in 32 bits, and a size of -1
  // reads as 0.
  const std::vector<std::pair<std::int64_t, const char*>> sizes = {
      {-1, "0 Mb"},
      {1'048'575, "0 Mb"},
      {1'048'576, "1 Mb"},
      {1'610'612'736, "1536 Mb"},
      {4'294'967'296, "4096 Mb"},
      {270'553'174'016, "258019 Mb"},
  };
  for (const auto& [bytes, text] : sizes) {
    SCOPED_TRACE(bytes);
    Jestro run;
    run.platform.SetSystemVolumeSize(bytes);
    Install(run);
    run.At(kShow, [text] { EXPECT_EQ(FrmFormat->CBSize->Text(), text); });
    run.RunUntil(kShow + 1);
  }
}

TEST_F(FormatDialogTest, RunsTheProgressScriptTickByTick) {
  ExpectRun(*this, kShow);
  // Finishing the run doesn't close the dialog; it stays up and modal until somebody closes it.
  At(TickTime(kShow, kTicks), [] { ExpectDialogUp(); });
  RunUntil(TickTime(kShow, kTicks + 6));
}

TEST(FormatDialog, RefusesEveryCloseUntilTheRunIsOver) {
  // Ready: Button2 disabled; Running: Button2 reads "Cancel", also at the full bar.
  const std::vector<std::int64_t> moments = {kShow + 1000, TickTime(kShow, 1) + 500,
                                             TickTime(kShow, 20) + 1999};
  // Escape is tried only while closing is refused; the test of accepted closes uses kCloses
  // without it.
  std::vector<Way> attempts = kCloses;
  attempts.push_back({"Escape", [] { person::Key(VK_ESCAPE); }});
  for (const Way& way : attempts) {
    SCOPED_TRACE(way.name);
    Jestro run;
    Install(run);
    // The whole script is checked around the attempts, so a refused close must not stop the timer,
    // shift a tick or change the state.
    ExpectRun(run, kShow);
    for (std::int64_t at : moments) {
      run.At(at, way.act);
      run.At(at + 1, [] { ExpectDialogUp(); });
    }
    run.RunUntil(TickTime(kShow, kTicks) + 1);
  }
}

TEST(FormatDialog, EveryCloseIsAcceptedOnceTheRunIsOver) {
  const std::int64_t close_at = TickTime(kShow, kTicks) + 700;
  for (const Way& way : kCloses) {
    SCOPED_TRACE(way.name);
    Jestro run;
    Install(run);
    run.At(close_at, way.act);
    // Callbacks queued for the same millisecond run in the order they were queued, so this sees
    // the dialog just after the close.
    run.At(close_at, [] {
      ExpectClosingMessage();
      EXPECT_EQ(FrmFormat->ModalResult(), mrCancel);
      ExpectState(kFinished, "closed");
    });
    run.RunUntil(close_at + 1);
  }
}

TEST_F(FormatDialogTest, StartBeforeTheFirstTickRewritesTheCapacityAndKeepsTheCadence) {
  ExpectRun(*this, kShow);
  At(kShow + 1000, [this] { platform.SetSystemVolumeSize(1'610'612'736); });
  // Start at 4500 finds the timer already running and must not start it afresh: the first tick
  // stays at 5000, where a restarted timer would tick at 6500. The size was changed just before so
  // that the rewritten capacity shows Start did act.
  At(kShow + 1500, [] { person::Click(*FrmFormat->Button1); });
  At(kShow + 1501, [] {
    EXPECT_EQ(FrmFormat->CBSize->Text(), "1536 Mb");
    EXPECT_EQ(FrmFormat->Caption(), "Format - [C:]");
    ExpectState(kReady, "after Start");
  });
  RunUntil(TickTime(kShow, kTicks + 6));
}

TEST_F(FormatDialogTest, StartAfterAFinishedRunStartsANewRun) {
  // The first run ends at 45,000, so the restart is at 48,000 and its first tick at 50,000.
  const std::int64_t restart = TickTime(kShow, kTicks) + 3000;
  At(restart, [] { person::Key('S', ssAlt); });
  At(restart, [] {
    ExpectDialogUp();
    ExpectState(kRestarted, "restarted");
  });
  ExpectRun(*this, restart);
  RunUntil(TickTime(restart, kTicks + 6));
}

TEST_F(FormatDialogTest, AClosedRestartedRunEndsUnseenOnTheHiddenDialog) {
  const std::int64_t restart = TickTime(kShow, kTicks) + 3000;
  At(restart, [] { person::Click(*FrmFormat->Button1); });
  // Half an interval after the restart nothing is locked yet, so the close is accepted. The timer
  // is not stopped by it, and the script plays to its end on the hidden dialog.
  At(restart + 1000, [] { person::CloseBox(*FrmFormat); });
  At(restart + 1000, [] {
    ExpectClosingMessage();
    ExpectState(kRestarted, "closed while restarted");
  });
  ExpectRun(*this, restart);
  // The first tick locks the controls and the last unlocks them; neither may bring the dialog back
  // or make it modal again.
  for (int tick : {1, kTicks})
    At(TickTime(restart, tick), [] {
      EXPECT_FALSE(FrmFormat->Visible());
      EXPECT_EQ(Application->ModalForm(), nullptr);
      EXPECT_TRUE(FrmMain->Visible());
    });
  RunUntil(TickTime(restart, kTicks + 6));
}

TEST_F(FormatDialogTest, TheOptionsChangeNothing) {
  ExpectRun(*this, kShow);
  // The order decides the outcome: CB2 is clicked and then toggled back by Alt+D, and item 2
  // replaces the one chosen by Alt+Q. CB1 and CB3 are toggled once per call, so they show whether
  // a call got through.
  const auto change_options = [] {
    person::Click(*FrmFormat->CB1);
    person::Click(*FrmFormat->CB2);
    person::Key('Q', ssAlt);
    input::ItemChosen(*FrmFormat->RadioGroup1, 2);
    input::TextEdited(*FrmFormat->Edit1, "DATA");
    person::Key('D', ssAlt);
    person::Click(*FrmFormat->CB3);
  };
  At(kShow + 500, change_options);
  At(kShow + 501, [] {
    EXPECT_EQ(FrmFormat->CB1->State(), cbUnchecked);
    EXPECT_EQ(FrmFormat->CB2->State(), cbUnchecked);  // clicked, then Alt+D
    EXPECT_EQ(FrmFormat->CB3->State(), cbChecked);
    EXPECT_EQ(FrmFormat->RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(FrmFormat->Edit1->Text(), "DATA");
    ExpectState(kReady, "options changed");
  });
  // Locked during the run: the same attempts reach nothing.
  At(TickTime(kShow, 5) + 500, change_options);
  At(TickTime(kShow, 5) + 501, [] {
    EXPECT_EQ(FrmFormat->CB1->State(), cbUnchecked);
    EXPECT_EQ(FrmFormat->CB3->State(), cbChecked);
    EXPECT_EQ(FrmFormat->RadioGroup1->ItemIndex(), 2);
  });
  At(TickTime(kShow, kTicks) + 500, change_options);
  // The third call works again: CB1, cleared by the first call and untouched by the second, is
  // toggled back to checked.
  At(TickTime(kShow, kTicks) + 501, [] {
    EXPECT_EQ(FrmFormat->CB1->State(), cbChecked);
    EXPECT_EQ(FrmFormat->RadioGroup1->ItemIndex(), 2);
    ExpectDialogUp();
  });
  RunUntil(TickTime(kShow, kTicks + 6));
}

TEST_F(FormatDialogTest, ATimerThatCannotStartLeavesAWayOut) {
  // Set after Install at 0 has started the setup window's countdown, so the start that fails is
  // the dialog's own at kShow.
  At(1, [this] { platform.FailTimerStarts(1); });
  At(kShow, [this] {
    ExpectDialogUp();
    ASSERT_EQ(platform.ErrorBoxes().size(), 1u);
    EXPECT_EQ(platform.ErrorBoxes()[0].at_ms, kShow);
    EXPECT_EQ(platform.ErrorBoxes()[0].caption, "Format");
    EXPECT_EQ(platform.ErrorBoxes()[0].text, "Not enough timers available");
    EXPECT_EQ(FrmFormat->Caption(), "Format - [C:]");
    EXPECT_EQ(FrmFormat->CBSize->Text(), "258019 Mb");
    // Without a timer no tick would ever enable Button2, so it is enabled at once; otherwise the
    // modal dialog could not be left.
    ExpectState({0, "Initializing...", false, "&Close", true, false}, "without a timer");
  });
  At(TickTime(kShow, 3), [] { EXPECT_EQ(FrmFormat->PBFormat->Position(), 0); });
  At(TickTime(kShow, 3) + 500, [] { person::CloseBox(*FrmFormat); });
  At(TickTime(kShow, 3) + 500, [] { ExpectClosingMessage(); });
  RunUntil(TickTime(kShow, 4));
}

TEST_F(FormatDialogTest, StartRetriesATimerThatCouldNotStart) {
  // The two failures are used up by the showing at 3000 and the first Start at 8000. The Start at
  // 12,000 succeeds, and the run is counted from there, with its first tick at 14,000.
  At(1, [this] { platform.FailTimerStarts(2); });
  const std::int64_t first_try = kShow + 5000;
  const std::int64_t second_try = kShow + 9000;
  At(first_try, [] { person::Click(*FrmFormat->Button1); });
  At(first_try + 1, [this] {
    EXPECT_EQ(platform.ErrorBoxes().size(), 2u);
    EXPECT_FALSE(FrmFormat->Timer1->Enabled());
  });
  At(second_try, [] { person::Click(*FrmFormat->Button1); });
  At(second_try, [this] {
    EXPECT_EQ(platform.ErrorBoxes().size(), 2u);
    // Unlike a normal first run, Button2 is already enabled here, because the failed start enabled
    // it and the retry leaves it so.
    ExpectState({0, "Initializing...", false, "&Close", true, true}, "timer started");
  });
  ExpectRun(*this, second_try);
  RunUntil(TickTime(second_try, kTicks + 6));
}

TEST_F(JestroTest, TheWholePrankRunsFromInstallToTheClosingMessage) {
  const std::int64_t install = 1200;
  const std::int64_t show = install + 3000;
  // 21 ticks of 2000 ms. Install at 1200 puts the dialog at 4200 and the end of the run at 46,200.
  const std::int64_t finished = show + 42'000;
  At(install, [] { person::Click(*FrmMain->Button1); });
  At(show - 1, [] { EXPECT_FALSE(FrmFormat->Visible()); });
  At(show, [] {
    EXPECT_FALSE(FrmMain->Visible());
    EXPECT_TRUE(FrmTrans->Visible());
    ExpectDialogUp();
    EXPECT_EQ(FrmFormat->Caption(), "Format - [C:]");
  });
  At(finished - 1, [] { EXPECT_EQ(FrmFormat->PBFormat->Position(), 100); });
  At(finished, [] {
    ExpectDialogUp();
    ExpectState(kFinished, "finished");
  });
  At(finished + 2000, [] { person::Click(*FrmFormat->Button2); });
  At(finished + 2001, [] { ExpectClosingMessage(); });
  At(finished + 5000, [] { person::Click(*FrmMain->Button2); });
  RunToEnd();
  // The clock stops at the click that ends the program, so its final reading shows that Close on
  // the setup window was what ended it.
  EXPECT_EQ(Now(), finished + 5000);
}
