// The about box: its layout, the hidden dedication tick by tick, and the reset on OK.

#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "forms/cAbout.h"
#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "jestro_fixture.h"

using namespace vcl;
namespace person = vcl::headless;

namespace {

// The whole program with the about box opened as the setup window opens it.
struct AboutRun : Jestro {
  // Gains an entry only when ShowModal returns, so it stays empty while the box is open.
  std::vector<TModalResult> results;
  // The scheduled step stays inside ShowModal until the box closes; the steps scheduled for later
  // run meanwhile, from the modal loop.
  void OpenAt(std::int64_t ms) {
    At(ms, [this] { results.push_back(AboutBox->ShowModal()); });
  }
};

// Serves the tests that need a single run. Tests that loop over cases build a local AboutRun for
// each case instead, so no state passes from one case to the next.
class AboutBoxTest : public ::testing::Test, public AboutRun {};

// A person's double-click at a point of the panel: it lands on whatever lies on top there.
void DoubleClickOnPanelAt(int x, int y) {
  // The point is relative to the panel and is moved into form coordinates for the hit test. Hidden
  // labels are not hit, so the double-click goes to what a user would see there, and to nothing if
  // the point is empty.
  const TPanel& panel = *AboutBox->Panel1;
  if (TControl* target = AboutBox->ControlAt(panel.Left() + x, panel.Top() + y))
    person::DoubleClick(*target);
}

void ExpectProductLinesShown() {
  EXPECT_TRUE(AboutBox->ProgramIcon->Visible());
  EXPECT_TRUE(AboutBox->ProductName->Visible());
  EXPECT_TRUE(AboutBox->Version->Visible());
  EXPECT_TRUE(AboutBox->Copyright->Visible());
}

// These four lines make room for the dedication: the reveal hides them, while the product lines
// stay visible throughout.
void ExpectAuthorLines(bool shown) {
  for (const TLabel* line :
       {AboutBox->Comments, AboutBox->Label1, AboutBox->Label2, AboutBox->Label3})
    EXPECT_EQ(line->Visible(), shown) << line->Name();
}

// As after creation: everything but the counter lives in the controls.
void ExpectInitialState(std::uint8_t icon_clicks = 0) {
  // 0 after creation or OK, 1 once the box is armed by a first double-click. It stays at 1 through
  // the reveal and later double-clicks.
  EXPECT_EQ(IconClicks, icon_clicks);
  ExpectProductLinesShown();
  ExpectAuthorLines(true);
  for (const TLabel* line : {AboutBox->Label4, AboutBox->Label5, AboutBox->Label6}) {
    EXPECT_FALSE(line->Visible()) << line->Name();
    // Every dedication line starts its slide from 280, so a line left anywhere else means an
    // incomplete reset.
    EXPECT_EQ(line->Left(), 280) << line->Name();
  }
  EXPECT_FALSE(AboutBox->TimerUle->Enabled());
  EXPECT_FALSE(AboutBox->TimerL->Enabled());
}

// Where the first slide stands after tick n of TimerUle.
struct FirstSlide {
  // Left edge of the label, in pixels; label5 below is the same for the second line.
  int label4;
  bool label5_shown;
  int label5;
  bool running;
};
// The expected course, one pixel per tick. Tick 264 leaves Label4 at 16; tick 265 brings it to its
// final 15 and, in the same tick, shows Label5 and moves it from 280 to 279. Tick 479 gives 279 -
// (479 - 265) = 65, the final place, and tick 480 only stops the timer.
FirstSlide AfterTick(int n) {
  if (n <= 264) return {280 - n, false, 280, true};
  if (n <= 479) return {15, true, 279 - (n - 265), true};
  return {15, true, 65, false};
}

void ExpectFirstSlide(const FirstSlide& at) {
  EXPECT_TRUE(AboutBox->Label4->Visible());
  EXPECT_EQ(AboutBox->Label4->Left(), at.label4);
  EXPECT_EQ(AboutBox->Label5->Visible(), at.label5_shown);
  EXPECT_EQ(AboutBox->Label5->Left(), at.label5);
  EXPECT_EQ(AboutBox->TimerUle->Enabled(), at.running);
}

}  // namespace

// Places, sizes and captions are tests/layout_test.cpp's.
TEST_F(AboutBoxTest, IsLaidOutAsDesigned) {
  EXPECT_EQ(AboutBox->BorderStyle(), bsDialog);
  EXPECT_EQ(AboutBox->Color(), clBtnFace);
  EXPECT_EQ(AboutBox->Font(), TFont{});  // the classic dialog font

  const TPanel& panel = *AboutBox->Panel1;
  EXPECT_EQ(panel.BevelInner(), bvRaised);
  EXPECT_EQ(panel.BevelOuter(), bvLowered);
  EXPECT_EQ(panel.BevelWidth(), 1);
  EXPECT_EQ(panel.TabOrder(), 0);

  const TImage& icon = *AboutBox->ProgramIcon;
  EXPECT_EQ(icon.Picture().Width(), 24);
  EXPECT_EQ(icon.Picture().Height(), 22);
  EXPECT_TRUE(icon.Stretch());

  struct Line {
    const TLabel* label;
    const char* font;
    // Given as a positive number; the VCL stores a character height in pixels as a negative font
    // height, hence the minus in the comparison below.
    int pixels;
    TFontStyles style;
    TColor color;
    // One flag is enough for both properties, because the labels that start hidden are exactly the
    // transparent ones.
    bool hidden_and_transparent;
  };
  const TFontStyles regular{};
  const char* const sans = "MS Sans Serif";
  const char* const serif = "Times New Roman";
  const std::vector<Line> lines = {
      {AboutBox->ProductName, serif, 15, fsBoldItalic, clBlue, false},
      {AboutBox->Version, sans, 11, regular, clWindowText, false},
      {AboutBox->Copyright, sans, 11, regular, clWindowText, false},
      {AboutBox->Comments, sans, 11, regular, clWindowText, false},
      {AboutBox->Label1, sans, 11, regular, clWindowText, false},
      {AboutBox->Label2, sans, 11, regular, clWindowText, false},
      {AboutBox->Label3, sans, 11, regular, clWindowText, false},
      {AboutBox->Label4, serif, 19, regular, clLime, true},
      {AboutBox->Label5, serif, 24, fsBoldItalic, clRed, true},
      {AboutBox->Label6, serif, 19, fsBoldItalic, clBlue, true},
  };
  for (const Line& line : lines) {
    const TLabel& label = *line.label;
    SCOPED_TRACE(label.Name());
    EXPECT_EQ(label.Font().Name(), line.font);
    EXPECT_EQ(label.Font().Height(), -line.pixels);
    EXPECT_EQ(label.Font().Style(), line.style);
    EXPECT_EQ(label.Font().Color(), line.color);
    EXPECT_EQ(label.Visible(), !line.hidden_and_transparent);
    EXPECT_EQ(label.Transparent(), line.hidden_and_transparent);
  }
  EXPECT_TRUE(AboutBox->Comments->WordWrap());
  // The invented author: one name on the copyright line and the author's line.
  EXPECT_TRUE(
      std::regex_match(AboutBox->Copyright->Caption(),
                       std::regex("Copyright .*(19|20)[0-9]{2} " + AboutBox->Label1->Caption())));
  // regex_match has to consume the whole caption, so extra text at either end fails as well.
  EXPECT_TRUE(std::regex_match(AboutBox->Label2->Caption(),
                               std::regex("e-mail     : [^ @]+@[^ @]+\\.[a-z]+")));
  EXPECT_TRUE(std::regex_match(AboutBox->Label3->Caption(), std::regex("http://[^ ]+")));

  const TButton& ok = *AboutBox->OKButton;
  EXPECT_TRUE(ok.Default());
  EXPECT_EQ(ok.ModalResult(), mrOk);
  EXPECT_EQ(ok.TabOrder(), 1);

  for (const TTimer* timer : {AboutBox->TimerUle, AboutBox->TimerL}) {
    EXPECT_FALSE(timer->Enabled()) << timer->Name();
    // The timing in the tests below rests on this interval: tick n comes 100 * n ms after the
    // timer starts.
    EXPECT_EQ(timer->Interval(), 100u) << timer->Name();
  }
  ExpectInitialState();
}

TEST_F(AboutBoxTest, OpensCentredOnOkAndLaterWhereItWasLeft) {
  OpenAt(1000);
  At(1001, [] {
    ASSERT_EQ(Application->ModalForm(), AboutBox);
    // The client area plus a frame border on both sides; the height also includes the title bar
    // once. Centring applies to this outer size, not to the client area.
    const int outer_width = AboutBox->ClientWidth() + 2 * person::HeadlessPlatform::kFrameBorder;
    const int outer_height = AboutBox->ClientHeight() + 2 * person::HeadlessPlatform::kFrameBorder +
                             person::HeadlessPlatform::kCaptionHeight;
    EXPECT_EQ(AboutBox->Left(), (person::HeadlessPlatform::kScreen.Width - outer_width) / 2);
    EXPECT_EQ(AboutBox->Top(), (person::HeadlessPlatform::kScreen.Height - outer_height) / 2);
    EXPECT_EQ(AboutBox->ActiveControl(), AboutBox->OKButton);
    // Moves the box off centre so that the second opening can tell a kept position from a fresh
    // centring.
    person::MoveTo(*AboutBox, 40, 50);
    person::Key(VK_TAB);  // the only control that takes the focus keeps it
    EXPECT_EQ(AboutBox->ActiveControl(), AboutBox->OKButton);
  });
  At(1100, [] { person::Click(*AboutBox->OKButton); });
  OpenAt(2000);
  At(2001, [] {
    EXPECT_EQ(AboutBox->Left(), 40);
    EXPECT_EQ(AboutBox->Top(), 50);
    EXPECT_EQ(AboutBox->ActiveControl(), AboutBox->OKButton);
  });
  At(2100, [] { person::Key(VK_RETURN); });
  RunUntil(3000);
  // Two entries also show that both modal calls have returned, one through a click and one through
  // Enter.
  EXPECT_EQ(results, (std::vector<TModalResult>{mrOk, mrOk}));
}

TEST(AboutBox, KeysAndTitleBarCloses) {
  struct Case {
    const char* how;
    std::function<void()> act;
    bool closes;
    TModalResult result;
    // Tells the two kinds of closing apart: OK resets the counter to 0, while the title bar leaves
    // it at 1. Esc leaves it at 1 too, as it does not close the box.
    std::uint8_t icon_clicks_after;  // the box was armed before
  };
  const std::vector<Case> cases = {
      {"Enter", [] { person::Key(VK_RETURN); }, true, mrOk, 0},
      {"Space", [] { person::Key(VK_SPACE); }, true, mrOk, 0},
      {"OK clicked", [] { person::Click(*AboutBox->OKButton); }, true, mrOk, 0},
      {"Esc", [] { person::Key(VK_ESCAPE); }, false, mrNone, 1},
      {"close box", [] { person::CloseBox(*AboutBox); }, true, mrCancel, 1},
      {"Alt+F4", [] { person::AltF4(); }, true, mrCancel, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    AboutRun run;
    run.OpenAt(1000);
    // Without this the counter would be 0 in every case, and a reset could not be told from no
    // reset.
    run.At(1100, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
    run.At(1200, c.act);
    run.At(1201, [&] {
      EXPECT_EQ(AboutBox->Visible(), !c.closes);
      // After Esc the modal call is still running, so no result has been recorded.
      EXPECT_EQ(run.results,
                c.closes ? std::vector<TModalResult>{c.result} : std::vector<TModalResult>{});
      ExpectInitialState(c.icon_clicks_after);
    });
    run.RunUntil(2000);
  }
}

// The second double-click on the picture reveals the dedication; later ones, at any
// point of the slide, neither restart the timer nor move anything.
TEST(AboutBox, TheFirstSlideRunsTickByTick) {
  constexpr std::int64_t kReveal = 2000;
  struct Case {
    const char* how;
    std::vector<std::int64_t> more_double_clicks;
  };
  // The extra double-clicks fall between ticks: right after the reveal, during the first line, on
  // both sides of tick 265 where the second line takes over, and during the second line. A
  // restarted timer would shift the later ticks away from the checked times.
  const std::vector<Case> cases = {
      {"two double-clicks", {}},
      {"more during both lines",
       {kReveal + 1, kReveal + 5'050, kReveal + 26'450, kReveal + 26'550, kReveal + 40'050}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    AboutRun run;
    run.OpenAt(100);
    run.At(1000, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
    run.At(1001, [] { ExpectInitialState(1); });  // armed, nothing to see
    run.At(kReveal, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
    // Has the same time as the double-click above and relies on steps of equal time running in the
    // order they were scheduled.
    run.At(kReveal, [] {
      ExpectAuthorLines(false);
      ExpectFirstSlide({280, false, 280, true});
    });
    for (std::int64_t at : c.more_double_clicks)
      run.At(at, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
    // Tick 480 stops the timer; 481 is included to show that nothing moves afterwards.
    for (int tick = 1; tick <= 481; ++tick) {
      // The check is due at the very moment of the tick and expects the tick to have been handled
      // already.
      run.At(kReveal + 100 * tick, [tick] {
        SCOPED_TRACE("tick " + std::to_string(tick));
        ExpectFirstSlide(AfterTick(tick));
        EXPECT_EQ(IconClicks, 1);
        ExpectAuthorLines(false);
        ExpectProductLinesShown();
        EXPECT_FALSE(AboutBox->Label6->Visible());
      });
    }
    // The milestones in virtual time after the reveal.
    run.At(kReveal + 26'400, [] { ExpectFirstSlide({16, false, 280, true}); });
    run.At(kReveal + 26'500, [] { ExpectFirstSlide({15, true, 279, true}); });
    run.At(kReveal + 47'900, [] { ExpectFirstSlide({15, true, 65, true}); });
    run.At(kReveal + 48'000, [&run] {
      ExpectFirstSlide({15, true, 65, false});
      // The property and the platform's timer are checked separately, since a timer could read as
      // disabled and still be running underneath.
      EXPECT_FALSE(run.platform.TimerRunning(*AboutBox->TimerUle));
    });
    run.At(kReveal + 60'000, [] { EXPECT_TRUE(AboutBox->Visible()); });
    run.RunUntil(kReveal + 60'001);
  }
}

TEST_F(AboutBoxTest, ADoubleClickAfterTheSlideRunsTheTimerForOneTick) {
  OpenAt(100);
  At(1000, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(1100, [] { person::DoubleClick(*AboutBox->ProgramIcon); });  // ends at 1100 + 48 s
  // The slide ended at 1100 + 48000 = 49100. This double-click enables the timer again, and the
  // tick at 60150 finds both lines in place and stops it without moving them.
  At(60'050, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(60'051, [] { ExpectFirstSlide({15, true, 65, true}); });
  At(60'150, [this] {
    ExpectFirstSlide({15, true, 65, false});
    EXPECT_FALSE(platform.TimerRunning(*AboutBox->TimerUle));
    EXPECT_EQ(IconClicks, 1);
  });
  RunUntil(61'000);
}

TEST_F(AboutBoxTest, TheNameTakesDoubleClicksOnlyOnceShownAndSlidesTheThirdLineIn) {
  constexpr std::int64_t kReveal = 1100;
  const TLabel* const label6 = AboutBox->Label6;
  OpenAt(100);
  At(1000, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(kReveal, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  // Tick 180: Label4 at 100 spans 100..338, over the hidden Label5 at 280.
  At(kReveal + 18'050, [] {
    // The 8s are the panel's own offset within the form; the helper on the next line adds that
    // offset itself.
    EXPECT_EQ(AboutBox->ControlAt(8 + 280, 8 + 106), AboutBox->Label4);
    DoubleClickOnPanelAt(280, 106);
    // Sent straight to the hidden label, past the hit test: even then the third line must not
    // start.
    person::DoubleClick(*AboutBox->Label5);
    EXPECT_FALSE(AboutBox->Label6->Visible());
    EXPECT_FALSE(AboutBox->TimerL->Enabled());
  });
  // Tick 300: Label5 at 244 lies over Label4 at 15; the name takes the double-click,
  // and the third line slides while the second still moves.
  constexpr std::int64_t kThirdLine = kReveal + 30'050;
  At(kThirdLine, [] {
    // Tick 300 gives 279 - (300 - 265) = 244.
    ASSERT_EQ(AboutBox->Label5->Left(), 244);
    EXPECT_EQ(AboutBox->ControlAt(8 + 250, 8 + 106), AboutBox->Label5);
    DoubleClickOnPanelAt(250, 106);
    EXPECT_TRUE(AboutBox->Label6->Visible());
    EXPECT_EQ(AboutBox->Label6->Left(), 280);
    EXPECT_TRUE(AboutBox->TimerL->Enabled());
  });
  At(kThirdLine + 5'050, [] { person::DoubleClick(*AboutBox->Label5); });  // changes nothing
  // From 280 to 100 takes 180 ticks, and the timer is still enabled after the last move. Tick 181
  // finds the line in place and stops it.
  for (int tick = 1; tick <= 181; ++tick) {
    At(kThirdLine + 100 * tick, [tick, label6] {
      SCOPED_TRACE("tick " + std::to_string(tick));
      EXPECT_TRUE(label6->Visible());
      EXPECT_EQ(label6->Left(), tick <= 180 ? 280 - tick : 100);
      EXPECT_EQ(AboutBox->TimerL->Enabled(), tick <= 180);
    });
  }
  // This is 38050 ms after the reveal, so 380 ticks have passed: 279 - (380 - 265) = 164. The
  // second line keeps its pace while the third one slides on its own timer.
  At(kThirdLine + 8'000, [] { EXPECT_EQ(AboutBox->Label5->Left(), 164); });
  // After the stop, one more double-click enables TimerL for exactly one tick.
  At(kThirdLine + 20'000, [] { person::DoubleClick(*AboutBox->Label5); });
  At(kThirdLine + 20'001, [] { EXPECT_TRUE(AboutBox->TimerL->Enabled()); });
  At(kThirdLine + 20'100, [this, label6] {
    EXPECT_FALSE(AboutBox->TimerL->Enabled());
    EXPECT_FALSE(platform.TimerRunning(*AboutBox->TimerL));
    EXPECT_EQ(label6->Left(), 100);
  });
  RunUntil(kThirdLine + 21'000);
}

// OK restores the state of creation, whatever state it finds; the next opening then
// needs two double-clicks again and slides every line in from 280.
TEST(AboutBox, OkResetsFromEveryState) {
  constexpr std::int64_t kReveal = 1100;
  struct Case {
    const char* state;
    std::vector<std::int64_t> icon_double_clicks;
    // Sent to Label5, so these times must come after 26500 ms from the reveal, when that label
    // appears.
    std::vector<std::int64_t> name_double_clicks;
    std::int64_t ok_at;
  };
  // Each OK time is picked for the state it interrupts. In "third line moving", OK comes 5 s after
  // the name's double-click, with both timers running. In "third line shown", the third line stops
  // at 27000 + 18100 = 45100 ms and the second at 48000 ms, both before OK at 49000 ms.
  const std::vector<Case> cases = {
      {"idle", {}, {}, 2'000},
      {"armed", {1000}, {}, 2'000},
      {"first line moving", {1000, kReveal}, {}, kReveal + 10'050},
      {"second line moving", {1000, kReveal}, {}, kReveal + 30'050},
      {"dedication shown", {1000, kReveal}, {}, kReveal + 49'000},
      {"third line moving", {1000, kReveal}, {kReveal + 30'000}, kReveal + 35'000},
      {"third line shown", {1000, kReveal}, {kReveal + 27'000}, kReveal + 49'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    AboutRun run;
    run.OpenAt(100);
    for (std::int64_t at : c.icon_double_clicks)
      run.At(at, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
    for (std::int64_t at : c.name_double_clicks)
      run.At(at, [] { person::DoubleClick(*AboutBox->Label5); });
    run.At(c.ok_at, [] { person::Click(*AboutBox->OKButton); });
    run.At(c.ok_at + 1, [&run] {
      EXPECT_EQ(run.results, std::vector<TModalResult>{mrOk});
      EXPECT_FALSE(AboutBox->Visible());
      ExpectInitialState();
      // OK must also stop timers caught in mid-slide, or they would go on moving the lines that
      // were just put back.
      EXPECT_FALSE(run.platform.TimerRunning(*AboutBox->TimerUle));
      EXPECT_FALSE(run.platform.TimerRunning(*AboutBox->TimerL));
    });
    const std::int64_t reopen = c.ok_at + 1'000;
    run.OpenAt(reopen);
    run.At(reopen + 100, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
    // A single double-click only arms the box again; had the old count survived, this one would
    // already reveal the dedication.
    run.At(reopen + 101, [] { ExpectInitialState(1); });
    run.At(reopen + 200, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
    // The reveal was at reopen + 200, so this is tick 1 and the first line has moved from 280 to
    // 279.
    run.At(reopen + 300, [] { ExpectFirstSlide({279, false, 280, true}); });
    // Tick 265 of the new slide: the second line has just appeared and can take the double-click
    // that starts the third.
    run.At(reopen + 26'700, [] {
      ExpectFirstSlide({15, true, 279, true});
      person::DoubleClick(*AboutBox->Label5);
    });
    run.At(reopen + 26'800, [] { EXPECT_EQ(AboutBox->Label6->Left(), 279); });
    run.RunUntil(reopen + 27'000);
  }
}

// Only OK resets: a box closed through its title bar keeps its state, and its timers
// carry the slide on while it is hidden.
TEST_F(AboutBoxTest, ATitleBarCloseKeepsTheStateAndTheSlideGoesOnHidden) {
  constexpr std::int64_t kReveal = 1100;
  OpenAt(100);
  At(1000, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(kReveal, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(kReveal + 10'050, [] { person::CloseBox(*AboutBox); });
  At(kReveal + 10'051, [] {
    EXPECT_FALSE(AboutBox->Visible());
    // 10050 ms after the reveal 100 ticks have passed, so Label4 stands at 280 - 100 = 180.
    ExpectFirstSlide({180, false, 280, true});
  });
  At(kReveal + 26'500, [] { ExpectFirstSlide({15, true, 279, true}); });
  At(kReveal + 48'000, [] { ExpectFirstSlide({15, true, 65, false}); });
  OpenAt(kReveal + 60'000);
  At(kReveal + 60'001, [] {
    // Reopening neither restarts the slide nor brings the author's lines back.
    ExpectFirstSlide({15, true, 65, false});
    ExpectAuthorLines(false);
    EXPECT_EQ(IconClicks, 1);
    person::AltF4();
  });
  RunUntil(kReveal + 61'000);
  EXPECT_EQ(results, (std::vector<TModalResult>{mrCancel, mrCancel}));
}

TEST_F(AboutBoxTest, AnArmedBoxClosedThroughItsTitleBarRevealsOnTheNextDoubleClick) {
  OpenAt(100);
  At(1000, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(1100, [] { person::CloseBox(*AboutBox); });
  OpenAt(2000);
  At(2100, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  // The first double-click after reopening was enough, because the count of 1 outlived the close;
  // this is tick 1 of the slide.
  At(2200, [] { ExpectFirstSlide({279, false, 280, true}); });
  RunUntil(2300);
}

// A timer that cannot start ends the handler there: what it had done stays, and
// the next double-click tries again.
TEST_F(AboutBoxTest, ATimerThatCannotStartStopsTheHandlerMidway) {
  OpenAt(100);
  At(1000, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(1100, [this] {
    // Makes just the next timer start fail, so the retry at 1200 succeeds.
    platform.FailTimerStarts(1);
    person::DoubleClick(*AboutBox->ProgramIcon);
    // The author's lines are already hidden while Label4 is not yet shown, which fixes the
    // handler's order: hide, start the timer, then show.
    ExpectAuthorLines(false);
    EXPECT_FALSE(AboutBox->Label4->Visible());
    EXPECT_FALSE(AboutBox->TimerUle->Enabled());
    EXPECT_EQ(IconClicks, 1);
  });
  At(1200, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(1300, [] { ExpectFirstSlide({279, false, 280, true}); });
  // Tick 266 of the slide that began at 1200, one tick after Label5 became visible and able to
  // take a double-click.
  At(1200 + 26'600, [this] {
    platform.FailTimerStarts(1);
    person::DoubleClick(*AboutBox->Label5);
    // Here the order is the reverse of the picture's handler: the label is shown before its timer
    // starts, so it stays visible at 280 after the failure.
    EXPECT_TRUE(AboutBox->Label6->Visible());
    EXPECT_FALSE(AboutBox->TimerL->Enabled());
    person::DoubleClick(*AboutBox->Label5);
    EXPECT_TRUE(AboutBox->TimerL->Enabled());
    EXPECT_TRUE(AboutBox->Visible());
  });
  RunUntil(1200 + 27'000);
  // One box for each failed start: the error is reported to the user and the program runs on with
  // the about box open.
  ASSERT_EQ(platform.ErrorBoxes().size(), 2u);
  for (const auto& box : platform.ErrorBoxes()) {
    EXPECT_EQ(box.caption, "Format");
    EXPECT_EQ(box.text, "Not enough timers available");
  }
}

// The whole way there: Install, the imitation, its close, then About on the setup window.
TEST_F(AboutBoxTest, OpensFromTheClosingMessageAndGivesItBackOnOk) {
  At(1'000, [] { person::Click(*FrmMain->Button1); });
  // Install at 1 s and a 3 s countdown open the imitation at 4 s; 42 s later, at 46 s, it unlocks,
  // so this close is accepted.
  At(50'000, [] { person::CloseBox(*FrmFormat); });  // the 42 s script has ended
  At(51'000, [] { person::Key(VK_RETURN); });        // About has the focus
  At(51'001, [] {
    ASSERT_EQ(Application->ModalForm(), AboutBox);
    ExpectInitialState();
    EXPECT_EQ(AboutBox->ActiveControl(), AboutBox->OKButton);
  });
  At(52'000, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  At(52'100, [] { person::DoubleClick(*AboutBox->ProgramIcon); });
  // Tick 265 after the reveal at 52100, so OK at 80000 interrupts the second line while it is
  // moving.
  At(52'100 + 26'500, [] { ExpectFirstSlide({15, true, 279, true}); });
  At(80'000, [] { person::Key(VK_SPACE); });
  At(80'001, [] {
    EXPECT_FALSE(AboutBox->Visible());
    ExpectInitialState();
    EXPECT_EQ(Application->ModalForm(), nullptr);
    // The focus returns to the button that opened the box, where ShowFinalScreen had put it.
    EXPECT_EQ(FrmMain->ActiveControl(), FrmMain->BitBtn1);
  });
  At(81'000, [] { person::Click(*FrmMain->Button2); });
  RunToEnd();
  // Closing the setup window ends the program at once; no timer or hidden window keeps it running.
  EXPECT_EQ(Now(), 81'000);
}
