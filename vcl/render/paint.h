#pragma once
// The classic look of a form and its controls, and of the dialog frame.

#include <cstddef>

#include "vcl/render/canvas.h"

namespace vcl {
class TControl;
class TForm;
}  // namespace vcl

namespace vcl::render {

// The interaction state that shows in the pixels.
struct Look {
  bool active = false;                // the window has the keyboard
  const TControl* pressed = nullptr;  // a button held down with the pointer on it
  const TControl* focused = nullptr;  // marked as having the focus
  std::size_t caret = 0;              // in the focused edit's text, in bytes
  bool caret_on = true;               // the blinking caret's phase
  std::size_t anchor = 0;             // the other end of its selection
  bool dropped_down = false;          // the focused combo box's list is open
  bool close_pressed = false;         // the drawn frame's close box is held down
};

// The form's client area with its origin at the canvas's.
void PaintClient(Canvas& canvas, const TForm& form, const Look& look);

// The classic fixed dialog frame: a raised edge and a line of face around the
// window, the caption bar and a line of face below it.
inline constexpr int kFrameBorder = 3;
inline constexpr int kCaptionHeight = 18;
inline constexpr int kClientTop = kFrameBorder + kCaptionHeight + 1;
void PaintFrame(Canvas& canvas, const TForm& form, TSize outer, const Look& look);
TRect CaptionBar(TSize outer);
TRect CloseBox(TSize outer);

// A control's place in its form's client coordinates.
TRect InForm(const TControl& control);

// Parts of controls that input needs to find.
TRect ComboButton(const TControl& combo);   // in the combo box's coordinates
TRect DropDownList(const TControl& combo);  // in the combo box's coordinates
// Where the text of an edit or combo box starts, in the control's coordinates.
int TextLeft(const TControl& edit);
int RadioItemAt(const TControl& group, int x, int y);  // -1 for none

}  // namespace vcl::render
