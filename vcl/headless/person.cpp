/*
 * Plays a user by forwarding to the input functions; a key needs an active form and is dropped
 * without one.
 */
#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/headless/headless.h"
#include "vcl/input.h"

namespace vcl::headless {

void Click(TControl& control) {
  input::Click(control);
}

void DoubleClick(TControl& control) {
  input::Click(control);
  input::DoubleClick(control);
}

void Key(int key, TShiftState shift) {
  if (TForm* form = Application->ActiveForm()) input::Key(*form, key, shift);
}

void CloseBox(TForm& form) {
  input::CloseBox(form);
}

void AltF4() {
  Key(VK_F4, ssAlt);
}

void TaskbarClose() {
  input::TaskbarClose();
}

// input::Moved stores a position unchecked, so a hidden or blocked form is turned away here.
void MoveTo(TForm& form, int left, int top) {
  if (form.AcceptsInput()) input::Moved(form, left, top);
}

}  // namespace vcl::headless
