#pragma once
// What a backend reports. Each call applies the layer's rules (a hidden or
// disabled control gets nothing; a window behind a modal one gets nothing) and
// only then raises the forms' events.

#include <string>

#include "vcl/types.h"

namespace vcl {
class TControl;
class TWinControl;
class TForm;
class TTimer;
class TRadioGroup;
}  // namespace vcl

namespace vcl::input {

void Click(TControl& control);
void DoubleClick(TControl& control);
// A key pressed while the form is active, by its virtual-key code; false when the
// layer leaves the key to the native control (typing in an edit box, arrows in a
// radio group, any key that is not IsLayerKey).
bool Key(TForm& form, int key, TShiftState shift);
// The window's close box, Alt+F4 through the window manager, the window menu's Close.
void CloseBox(TForm& form);
// The close command of the application's taskbar entry: goes to the main form.
void TaskbarClose();
void Tick(TTimer& timer);
// The session or a signal asks the program to quit: every loop ends, modal ones
// with mrCancel, and the program exits.
void Quit();
// The user clicked or activated a form that another form's modal show blocks: the
// modal form comes to the front, back from wherever a window manager had put it.
void BlockedFormActivated(TForm& form);
// The user (or the window manager) moved the form; the layer keeps the place.
void Moved(TForm& form, int left, int top);
// The native side moved the keyboard focus (a click into an edit box).
void Focused(TWinControl& control);
// The user edited the text of an edit or combo box.
void TextEdited(TWinControl& control, std::string text);
// The user chose a radio item natively (arrow keys). A check box reports a
// click: the layer toggles it.
void ItemChosen(TRadioGroup& group, int index);

}  // namespace vcl::input
