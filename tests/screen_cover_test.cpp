// The screen cover: shown under the format dialog, blocked while it runs, only
// ever hidden when closed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/cJestro.h"
#include "forms/cMain.h"
#include "forms/cTrans.h"
#include "jestro_fixture.h"
#include "vcl/input.h"

using namespace vcl;
namespace person = vcl::headless;

// The designed state before any show: a solid brush and not visible. The brush turns clear only
// when the cover is shown, as the tests below check.
TEST_F(JestroTest, TheCoverIsLaidOutAsDesigned) {
  EXPECT_EQ(FrmTrans->BorderStyle(), bsNone);
  EXPECT_EQ(FrmTrans->WindowState(), wsMaximized);
  EXPECT_EQ(FrmTrans->FormStyle(), fsNormal);
  EXPECT_EQ(FrmTrans->Position(), poDesigned);
  EXPECT_EQ(FrmTrans->Font(), TFont{});
  EXPECT_TRUE(FrmTrans->Controls().empty());
  EXPECT_FALSE(FrmTrans->Visible());
  EXPECT_EQ(FrmTrans->Brush().Style(), TBrushStyle::bsSolid);
}

// Install at 1 s: the third countdown tick at 4 s shows the cover, then the dialog
// over it; the cover takes no input until the dialog has been closed.
TEST_F(JestroTest, TheCoverLiesUnderTheDialogForTheWholeImitation) {
  // Install at 1'000 ms plus three ticks of one second.
  constexpr std::int64_t kThirdTick = 4'000;
  constexpr std::int64_t kDialogClosed = kThirdTick + 46'000;  // after the 42 s script

  // Starts at the value that fails, so the check also catches a show event that never came.
  bool cover_was_displayed_before_its_show_event = true;
  // The form's own handler is kept and called from the wrapper, so watching the event does not
  // change what the program does.
  const TNotifyEvent cover_show = FrmTrans->OnShow;
  FrmTrans->OnShow = [&, cover_show](TObject* sender) {
    cover_was_displayed_before_its_show_event = FrmTrans->Visible();
    cover_show(sender);
  };
  std::vector<std::string> at_dialog_show;
  const TNotifyEvent dialog_show = FrmFormat->OnShow;
  FrmFormat->OnShow = [&, dialog_show](TObject* sender) {
    // One show adds up to three entries, the time first. The exact list checked later therefore
    // proves that the cover was visible and clear before the dialog's own handler ran.
    at_dialog_show.push_back(std::to_string(Now()));
    if (FrmTrans->Visible()) at_dialog_show.push_back("cover shown");
    if (FrmTrans->Brush().Style() == TBrushStyle::bsClear) at_dialog_show.push_back("brush clear");
    if (dialog_show) dialog_show(sender);
  };
  int cover_clicks = 0;
  FrmTrans->OnClick = [&](TObject*) { ++cover_clicks; };
  FrmTrans->OnDblClick = [&](TObject*) { ++cover_clicks; };

  At(1'000, [] { person::Click(*FrmMain->Button1); });
  // One millisecond before the tick, so the cover cannot have come up early.
  At(kThirdTick - 1, [] { EXPECT_FALSE(FrmTrans->Visible()); });
  At(kThirdTick, [&] {
    EXPECT_FALSE(cover_was_displayed_before_its_show_event);
    EXPECT_EQ(at_dialog_show,
              (std::vector<std::string>{std::to_string(kThirdTick), "cover shown", "brush clear"}));
    EXPECT_TRUE(FrmTrans->Visible());
    EXPECT_EQ(FrmTrans->WindowState(), wsMaximized);
    EXPECT_EQ(FrmTrans->BorderStyle(), bsNone);
    EXPECT_EQ(Application->ModalForm(), FrmFormat);
  });
  const TRect laid_out = FrmTrans->BoundsRect();
  // That is at 5, 34 and 48 s: early in the script, late in it, and after its end at 46 s while
  // the dialog is still open.
  for (std::int64_t t : {kThirdTick + 1'000, kThirdTick + 30'000, kThirdTick + 44'000}) {
    At(t, [&, laid_out] {
      // The dialog is modal, so whatever a person does to the cover must be lost: no click
      // counted, no close, no move, and no effect on the dialog or the application.
      EXPECT_FALSE(FrmTrans->AcceptsInput());
      person::Click(*FrmTrans);
      person::DoubleClick(*FrmTrans);
      person::CloseBox(*FrmTrans);
      person::MoveTo(*FrmTrans, 0, 0);
      input::Key(*FrmTrans, VK_F4, ssAlt);
      input::Key(*FrmTrans, VK_RETURN, ssNone);
      EXPECT_EQ(cover_clicks, 0);
      EXPECT_TRUE(FrmTrans->Visible());
      EXPECT_EQ(FrmTrans->BoundsRect(), laid_out);  // nothing moved it
      EXPECT_TRUE(FrmFormat->Visible());
      EXPECT_FALSE(Application->Terminated());
    });
  }
  At(kDialogClosed, [] { person::CloseBox(*FrmFormat); });
  At(kDialogClosed + 1, [] {
    // An ASSERT in a lambda leaves just that lambda, so the steps set for later still run.
    ASSERT_FALSE(FrmFormat->Visible()) << "the dialog did not take its close";
    EXPECT_FALSE(FrmTrans->Visible());
    EXPECT_TRUE(FrmMain->Visible());
    EXPECT_EQ(Application->ModalForm(), nullptr);
  });
  // A minute on, nothing left over from the script may bring the cover back or end the program.
  At(kDialogClosed + 60'000, [] {
    EXPECT_FALSE(FrmTrans->Visible());
    EXPECT_FALSE(Application->Terminated());
  });
  // One millisecond past the last step, so that step is still run.
  RunUntil(kDialogClosed + 60'001);
  EXPECT_EQ(at_dialog_show.size(), 3u) << "the dialog was shown once";
}

// Here the cover is shown without the dialog, so it is not blocked and each way of closing reaches
// it. Every way gets a fresh run, so the state left by one close cannot affect the next.
TEST(ScreenCover, ClosingItOnlyHidesIt) {
  // The actions read the global form when they are called, not when the list is built, so each
  // acts on the form of its own run.
  const std::vector<std::pair<const char*, std::function<void()>>> closes = {
      {"close box", [] { person::CloseBox(*FrmTrans); }},
      {"Alt+F4", [] { person::AltF4(); }},
      {"asked by the program", [] { FrmTrans->Close(); }},
  };
  for (const auto& [how, close] : closes) {
    SCOPED_TRACE(how);
    Jestro run;
    run.At(1'000, [] { FrmTrans->Show(); });
    run.At(1'001, [] {
      EXPECT_TRUE(FrmTrans->Visible());
      EXPECT_EQ(FrmTrans->Brush().Style(), TBrushStyle::bsClear);
      // Being the active form is what makes Alt+F4, which names no target, go to the cover.
      EXPECT_EQ(Application->ActiveForm(), FrmTrans);
    });
    run.At(2'000, close);
    run.At(2'001, [] {
      EXPECT_FALSE(FrmTrans->Visible());
      EXPECT_TRUE(FrmMain->Visible());
      EXPECT_FALSE(Application->Terminated());
    });
    run.RunUntil(3'000);
    // The clock got to the end, so closing the cover did not cut the run short.
    EXPECT_EQ(run.Now(), 3'000);
  }
}
