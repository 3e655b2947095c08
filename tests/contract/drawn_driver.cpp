// The contract driver of the drawn windows: the headless backend's virtual time, every
// form drawn by the classic renderer with its own frame, and a person's input given to
// each window as a backend gives it, pointer presses and keys with the text they type.

#include "tests/contract/driver.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/headless/headless.h"
#include "vcl/render/fonts.h"
#include "vcl/render/offscreen.h"
#include "vcl/render/paint.h"

namespace contract {

namespace {

using namespace vcl;
using render::DrawnWindow;
using render::PointerButton;

class DrawnPlatform : public headless::HeadlessPlatform {
 public:
  std::unique_ptr<Peer> CreatePeer(TControl& control) override {
    return render::MakeOffscreenPeer(control, 1, true);
  }
  TSize TextExtent(const TFont& font, std::string_view text) override {
    return render::TextExtent(font, text);
  }
};

class DrawnDriver : public Driver {
 public:
  vcl::Platform& Platform() override { return platform_; }
  std::int64_t Now() override { return platform_.Now(); }
  std::int64_t Slack() const override { return 0; }
  void After(std::int64_t ms, std::function<void()> action) override {
    platform_.After(ms, std::move(action));
  }

  void Click(TControl& control) override { Press(control, false); }
  void DoubleClick(TControl& control) override {
    Press(control, false);
    Press(control, true);
  }
  void Key(int key, TShiftState shift) override {
    TForm* form = Application->ActiveForm();
    DrawnWindow* window = form ? DrawnWindow::Of(*form) : nullptr;
    if (!window) return;
    window->FocusIn();
    std::string typed;
    if (key >= 'A' && key <= 'Z' && !shift.Alt && !shift.Ctrl)
      typed = char(shift.Shift ? key : key - 'A' + 'a');
    else if ((key >= '0' && key <= '9') || key == VK_SPACE)
      typed = char(key);
    window->KeyPress(key, shift, typed);
  }
  // The close box the window draws in its caption bar.
  void CloseBox(TForm& form) override {
    DrawnWindow* window = DrawnWindow::Of(form);
    if (!window || !form.Showing()) return;
    const int x = window->Size().Width - 12, y = 10;
    window->PointerPress(x, y, PointerButton::Left, false);
    window->PointerRelease(x, y, PointerButton::Left);
  }

  std::vector<SeenErrorBox> ErrorBoxes() override {
    std::vector<SeenErrorBox> seen;
    for (const headless::ErrorBox& box : platform_.ErrorBoxes())
      seen.push_back({box.caption, box.text, true});
    return seen;
  }

 private:
  // A press and release of the left button in the middle of the control, on whatever
  // its window shows there; only a window on the screen can be clicked.
  static void Press(TControl& control, bool double_click) {
    TForm& form = *control.Form();
    DrawnWindow* window = DrawnWindow::Of(form);
    if (!window || !form.Showing()) return;
    const TRect place = render::InForm(control);
    const int x = place.Left + place.Width / 2, y = place.Top + place.Height / 2;
    const TRect client = window->ClientRect();
    window->PointerPress(client.Left + x, client.Top + y, PointerButton::Left, double_click);
    window->PointerRelease(client.Left + x, client.Top + y, PointerButton::Left);
  }

  DrawnPlatform platform_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<DrawnDriver>();
}

}  // namespace contract
