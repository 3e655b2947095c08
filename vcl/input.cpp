/*
 * Turns native reports into calls on controls and forms. Clicks, keys and the close box must first
 * pass a reach test, then run their handlers inside Application->Guard. Moves, focus changes,
 * edits and item choices have already happened natively, so they are written straight into the
 * fields.
 */
#include "vcl/input.h"

#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/timer.h"

namespace vcl::input {

namespace {
bool Reaches(const TControl& control) {
  const TForm* form = control.Form();
  return form && form->AcceptsInput() && control.Showing() && control.EffectivelyEnabled();
}
}  // namespace

void Click(TControl& control) {
  if (!Reaches(control)) return;
  Application->Guard([&] {
    // A mouse press focuses what can hold the focus before the click is handled.
    if (control.IsWinControl()) {
      auto& win = static_cast<TWinControl&>(control);
      if (win.CanFocus()) win.SetFocus();
    }
    control.Click();
  });
}

void DoubleClick(TControl& control) {
  if (!Reaches(control)) return;
  Application->Guard([&] { control.DblClick(); });
}

bool Key(TForm& form, int key, TShiftState shift) {
  if (!IsLayerKey(key)) return false;
  // A blocked form's layer key is swallowed, since false would hand it to the native control.
  if (!form.AcceptsInput()) return true;
  // Stays true if KeyDown throws and Guard absorbs it, so the key counts as handled.
  bool used = true;
  Application->Guard([&] { used = form.KeyDown(key, shift); });
  return used;
}

void CloseBox(TForm& form) {
  if (!form.AcceptsInput()) return;
  Application->Guard([&] { form.Close(); });
}

void TaskbarClose() {
  // Has no reach test: the request gets to the main form even behind a modal one.
  if (TForm* main = Application->MainForm()) Application->Guard([&] { main->Close(); });
}

void Tick(TTimer& timer) {
  Application->Guard([&] { timer.Tick(); });
}

void Quit() {
  Application->Terminate();
}

void Moved(TForm& form, int left, int top) {
  form.bounds_.Left = left;
  form.bounds_.Top = top;
}

void Focused(TWinControl& control) {
  TForm* form = control.Form();
  if (!form || !control.CanFocus()) return;
  form->active_control_ = &control;
  form->UpdateDefaultLook();
}

void TextEdited(TWinControl& control, std::string text) {
  if (Reaches(control)) control.caption_ = std::move(text);
}

void ItemChosen(TRadioGroup& group, int index) {
  if (Reaches(group) && index >= 0 && index < int(group.Items().size())) group.item_index_ = index;
}

}  // namespace vcl::input
