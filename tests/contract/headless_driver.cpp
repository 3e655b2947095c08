// The contract driver of the headless backend: virtual time, exact.

#include "tests/contract/driver.h"
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/headless/headless.h"
#include "vcl/input.h"

namespace contract {

namespace {

using namespace vcl;

class HeadlessDriver : public Driver {
 public:
  vcl::Platform& Platform() override { return platform_; }
  std::int64_t Now() override { return platform_.Now(); }
  std::int64_t Slack() const override { return 0; }
  void After(std::int64_t ms, std::function<void()> action) override {
    platform_.After(ms, std::move(action));
  }

  void Click(TControl& control) override { input::Click(ShownAt(control)); }
  void DoubleClick(TControl& control) override {
    TControl& target = ShownAt(control);
    input::Click(target);
    input::DoubleClick(target);
  }
  // A key the layer leaves to the native side types its letter into an edit box.
  void Key(int key, TShiftState shift) override {
    TForm* form = Application->ActiveForm();
    if (!form || input::Key(*form, key, shift)) return;
    TWinControl* focused = form->ActiveControl();
    const bool letter = key >= 'A' && key <= 'Z';
    if (!focused || !letter || shift.Alt || shift.Ctrl ||
        (focused->Kind() != ControlKind::Edit && focused->Kind() != ControlKind::ComboBox))
      return;
    const char typed = shift.Shift ? char(key) : char(key - 'A' + 'a');
    input::TextEdited(*focused, focused->Caption() + typed);
  }
  void CloseBox(TForm& form) override { headless::CloseBox(form); }

  std::vector<SeenErrorBox> ErrorBoxes() override {
    std::vector<SeenErrorBox> seen;
    for (const headless::ErrorBox& box : platform_.ErrorBoxes())
      seen.push_back({box.caption, box.text, true});
    return seen;
  }

 private:
  // What a person hits aiming at the middle of the control: the top-most shown
  // control there, or the form.
  static TControl& ShownAt(TControl& control) {
    TForm& form = *control.Form();
    int x = control.Width() / 2;
    int y = control.Height() / 2;
    for (const TControl* c = &control; c != &form; c = c->Parent()) {
      x += c->Left();
      y += c->Top();
    }
    TControl* shown = form.ControlAt(x, y);
    return shown ? *shown : form;
  }

  headless::HeadlessPlatform platform_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
  return std::make_unique<HeadlessDriver>();
}

}  // namespace contract
