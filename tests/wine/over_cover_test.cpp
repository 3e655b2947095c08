// What the shell does to the modal form over the screen cover, by the messages it
// sends, since Wine has no shell keys to press: Win+Down asks the active window to
// minimise (WM_SYSCOMMAND SC_MINIMIZE) or minimises it leaving the activation
// alone (SW_SHOWMINNOACTIVE); Win+M and Win+D minimise every top-level window
// from outside (SW_MINIMIZE). After each the form is back in view, or the cover
// has stepped down; a request to minimise is refused.

#include <functional>
#include <string>
#include <vector>

#include "tests/contract/contract_test.h"
#include "vcl/win32/native.h"
#include "vcl/win32/system_headers.h"

namespace contract {
namespace {

using namespace vcl;

// The watch answers within half a second: given twice that on a loaded machine.
constexpr std::int64_t kAnswerMs = 1000;
constexpr std::int64_t kPollMs = 50;

struct Hiding {
  const char* name;
  std::function<void(HWND)> hide;
  bool asks = false;  // the window may refuse
};

void PrintTo(const Hiding& hiding, std::ostream* out) {
  *out << hiding.name;
}

BOOL CALLBACK MinimiseEach(HWND window, LPARAM) {
  if (IsWindowVisible(window) && !IsIconic(window)) ShowWindow(window, SW_MINIMIZE);
  return TRUE;
}

// Every top-level window of the thread, the cover and the main form too.
void MinimiseEveryWindow(HWND) {
  EnumThreadWindows(GetCurrentThreadId(), MinimiseEach, 0);
}

class CoverTest : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    main_ = NewForm("Main");
    cover_ = NewForm("Cover");
    cover_->SetBorderStyle(bsNone);
    cover_->SetWindowState(wsMaximized);
    cover_->SetBrushStyle(TBrushStyle::bsClear);
    dialog_ = NewForm("Dialog");
    dialog_->SetFormStyle(fsStayOnTop);
    main_->Show();
  }

  // Whether the dialog is where a person can reach it, or the cover is down.
  bool Answered() const {
    const HWND dialog = win32::NativeWindow(*dialog_);
    const HWND cover = win32::NativeWindow(*cover_);
    const bool in_view = IsWindowVisible(dialog) && !IsIconic(dialog);
    return in_view || !IsWindowVisible(cover);
  }

  // Polls from the dialog's own loop until answered or the time is up; then
  // ends the loop.
  void Watch(std::int64_t since) {
    if (Answered() && driver_->Now() - since > kPollMs) {
      answered_after_ = driver_->Now() - since;
      dialog_->SetModalResult(mrOk);
      return;
    }
    if (driver_->Now() - since > kAnswerMs) {
      dialog_->SetModalResult(mrOk);
      return;
    }
    driver_->After(kPollMs, [this, since] { Watch(since); });
  }

  TForm* main_ = nullptr;
  TForm* cover_ = nullptr;
  TForm* dialog_ = nullptr;
  std::int64_t answered_after_ = -1;
};

class OverCoverTest : public CoverTest, public ::testing::WithParamInterface<Hiding> {};

TEST_P(OverCoverTest, TheDialogComesBackOrTheCoverStepsDown) {
  const Hiding& hiding = GetParam();
  cover_->Show();
  bool in_view_before = false;
  bool minimised_at_once = false;
  driver_->After(300, [&] {
    const HWND dialog = win32::NativeWindow(*dialog_);
    in_view_before = IsWindowVisible(dialog) && !IsIconic(dialog);
    hiding.hide(dialog);
    minimised_at_once = IsIconic(dialog);
    const std::int64_t since = driver_->Now();
    driver_->After(kPollMs, [this, since] { Watch(since); });
  });

  EXPECT_EQ(dialog_->ShowModal(), mrOk);

  EXPECT_TRUE(in_view_before) << "the dialog was not in view over the cover to begin with";
  if (hiding.asks) {
    EXPECT_FALSE(minimised_at_once) << hiding.name << ": the request was not refused";
  }
  EXPECT_GE(answered_after_, 0) << hiding.name << ": not answered within " << kAnswerMs << " ms";
  // As the user would after Win+D: every window back, before the next case.
  cover_->Hide();
  if (IsIconic(win32::NativeWindow(*main_))) ShowWindow(win32::NativeWindow(*main_), SW_RESTORE);
  RunFor(300);
}

// A window manager's iconify of the taskbar entry minimises the application's
// window, whose restore shows again what that hid: only the forms still shown.
TEST_F(CoverTest, AFormHiddenWhileItsOwnerIsMinimisedStaysHidden) {
  cover_->Show();
  dialog_->Show();
  RunFor(300);
  const HWND owner = GetWindow(win32::NativeWindow(*dialog_), GW_OWNER);
  ASSERT_TRUE(owner);
  ShowOwnedPopups(owner, FALSE);
  RunFor(100);
  dialog_->Hide();
  cover_->Hide();
  ShowOwnedPopups(owner, TRUE);
  RunFor(300);

  EXPECT_TRUE(IsWindowVisible(win32::NativeWindow(*main_)));
  EXPECT_FALSE(IsWindowVisible(win32::NativeWindow(*dialog_)));
  EXPECT_FALSE(IsWindowVisible(win32::NativeWindow(*cover_)));
}

// The taskbar entry minimised during the countdown: the dialog that comes next
// over the cover brings it back, or a window manager keeps both minimised.
TEST_F(CoverTest, TheDialogOverTheCoverBringsItsMinimisedOwnerBack) {
  const HWND owner = GetWindow(win32::NativeWindow(*main_), GW_OWNER);
  ASSERT_TRUE(owner);
  ShowWindow(owner, SW_SHOWMINNOACTIVE);
  ASSERT_TRUE(IsIconic(owner));
  cover_->Show();
  bool owner_minimised = true;
  driver_->After(kAnswerMs, [&] {
    owner_minimised = IsIconic(owner);
    dialog_->SetModalResult(mrOk);
  });
  EXPECT_EQ(dialog_->ShowModal(), mrOk);

  EXPECT_FALSE(owner_minimised);
  cover_->Hide();
  RunFor(300);
}

// A window manager may stack the cover over the dialog: the press still reaches
// the dialog, wherever it is moved, and the cover keeps every press beside it.
TEST_F(CoverTest, TheCoverStackedOverTheDialogTakesNoPressWhereTheDialogStands) {
  cover_->Show();
  struct Sample {
    HWND at_dialog, beside_dialog;
  };
  std::vector<Sample> samples;
  const auto sample = [&] {
    const HWND dialog = win32::NativeWindow(*dialog_);
    const HWND cover = win32::NativeWindow(*cover_);
    SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT frame;
    GetWindowRect(dialog, &frame);
    const POINT centre{(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
    const POINT beside{frame.right + 40, centre.y};
    samples.push_back({GetAncestor(WindowFromPoint(centre), GA_ROOT),
                       GetAncestor(WindowFromPoint(beside), GA_ROOT)});
  };
  driver_->After(300, [&] {
    sample();
    dialog_->SetLeft(dialog_->Left() + 120);
    driver_->After(300, [&] {
      sample();
      dialog_->SetModalResult(mrOk);
    });
  });
  dialog_->SetLeft(40);
  dialog_->SetTop(40);
  EXPECT_EQ(dialog_->ShowModal(), mrOk);

  ASSERT_EQ(samples.size(), 2U);
  for (const Sample& at : samples) {
    EXPECT_EQ(at.at_dialog, win32::NativeWindow(*dialog_));
    EXPECT_EQ(at.beside_dialog, win32::NativeWindow(*cover_));
  }
  cover_->Hide();
  RunFor(300);
}

const Hiding kHidings[] = {
    {"WinDownAsks", [](HWND window) { SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, true},
    {"WinDownMinimisesWithoutActivating",
     [](HWND window) { ShowWindow(window, SW_SHOWMINNOACTIVE); }},
    {"WinMOrWinDMinimisesEveryWindow", MinimiseEveryWindow},
};

std::string CaseName(const ::testing::TestParamInfo<Hiding>& c) {
  return c.param.name;
}

INSTANTIATE_TEST_SUITE_P(Shell, OverCoverTest, ::testing::ValuesIn(kHidings), CaseName);

}  // namespace
}  // namespace contract
