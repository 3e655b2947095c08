/*
 * Keeps the picture of one form and turns the host's pointer, key and focus events into calls on
 * the form's controls. Changes mark a dirty rectangle and tell the host, which fetches the result
 * through Image; only the dirty part is redrawn there. Painting and hit testing work in layout
 * pixels, while sizes, damage and pointer positions exchanged with the host are multiplied by the
 * scale. What lasts between events, such as the captured control, the caret and the open list,
 * sits in State, and Follow brings it back in line after the form's focus may have moved.
 */
#include "vcl/render/drawn_window.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/render/fonts.h"
#include "vcl/render/paint.h"

namespace vcl::render {

namespace {

// Lets Of find the window that draws a form. The pointers are not owned: a window enters itself
// when constructed and leaves when destroyed.
std::map<const TForm*, DrawnWindow*>& Windows() {
  static std::map<const TForm*, DrawnWindow*> windows;
  return windows;
}

bool TakesText(const TControl* control) {
  return control &&
         (control->Kind() == ControlKind::Edit || control->Kind() == ControlKind::ComboBox);
}

// UTF-8 steps: the start of the character before or after a place in the text.
std::size_t Before(const std::string& text, std::size_t at) {
  if (at == 0) return 0;
  // Bytes of the form 10xxxxxx continue a character, so they are stepped over. From the end of a
  // two-byte character this goes back two places, never into its middle.
  do --at;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80);
  return at;
}
std::size_t After(const std::string& text, std::size_t at) {
  if (at >= text.size()) return text.size();
  do ++at;
  while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80);
  return at;
}

// The place in the text nearest to x pixels from where it starts.
std::size_t PlaceAt(const TFont& font, const std::string& text, int x) {
  std::size_t best = 0;
  int best_distance = std::abs(x);
  for (std::size_t at = After(text, 0); at <= text.size(); at = After(text, at)) {
    const int distance = std::abs(TextExtent(font, std::string_view(text).substr(0, at)).Width - x);
    // A tie keeps the earlier place. With characters 10 pixels wide, x = 14 is 4 from the first
    // boundary and 6 from the second, so place 1 wins.
    if (distance < best_distance) {
      best = at;
      best_distance = distance;
    }
    // After stays at the end once it gets there, so the loop has to stop here itself.
    if (at == text.size()) break;
  }
  return best;
}

}  // namespace

struct DrawnWindow::State {
  // The caret, the anchor, the blink phase and the open list live here between paints; Image fills
  // in the rest on a copy.
  Look look;
  // The control the left button went down on, and whether the pointer is still on it.
  TControl* captured = nullptr;
  // Serves both a captured control and a captured close box.
  bool inside = false;
  bool on_combo_button = false;
  bool second_press = false;  // the press was a double click's: its release clicks nothing
  bool selecting = false;     // dragging a selection in an edit box
  bool close_captured = false;
  Pixels layout;  // at layout size, enlarged into the buffer
  // What was drawn as focused, to repaint when the focus moves.
  const TControl* focused = nullptr;
  Cursor cursor = Cursor::Arrow;
  TSize reported{};       // the buffer size the host last heard of
  bool blinking = false;  // the host was asked to blink the caret
};

DrawnWindow::DrawnWindow(TForm& form, Host& host, int scale, bool draws_frame)
    : form_(form),
      host_(host),
      scale_(std::max(1, scale)),
      draws_frame_(draws_frame),
      state_(std::make_unique<State>()) {
  // A newer window for the same form takes over the entry.
  Windows()[&form] = this;
  state_->focused = form.ActiveControl();
  // Counting the initial size as known keeps ReportSize quiet until the size really changes.
  state_->reported = Size();
  if (TakesText(state_->focused))
    state_->look.caret = state_->look.anchor = state_->focused->Caption().size();
}

DrawnWindow::~DrawnWindow() {
  // A window made for the form since then keeps its place.
  const auto it = Windows().find(&form_);
  if (it != Windows().end() && it->second == this) Windows().erase(it);
}

DrawnWindow* DrawnWindow::Of(const TForm& form) {
  const auto it = Windows().find(&form);
  return it == Windows().end() ? nullptr : it->second;
}

void DrawnWindow::SetScale(int scale) {
  // At least 1, because pointer positions and screen sizes are divided by it.
  scale = std::max(1, scale);
  if (scale == scale_) return;
  scale_ = scale;
  ReportSize();
}

void DrawnWindow::SetDrawsFrame(bool draws_frame) {
  if (draws_frame == draws_frame_) return;
  draws_frame_ = draws_frame;
  ReportSize();
}

// The host hears of a size only when it changes: a form that only moves has none.
void DrawnWindow::ReportSize() {
  const TSize size = Size();
  if (size == state_->reported) return;
  state_->reported = size;
  host_.Resized(size);
  InvalidateAll();
}

TSize DrawnWindow::OuterSize(TSize client, bool draws_frame) {
  if (!draws_frame) return client;
  return {client.Width + 2 * kFrameBorder, client.Height + kClientTop + kFrameBorder};
}

namespace {
TRect LayoutClient(const TForm& form, bool frame) {
  return {frame ? kFrameBorder : 0, frame ? kClientTop : 0, form.ClientWidth(),
          form.ClientHeight()};
}
}  // namespace

// The client area in buffer pixels, where LayoutClient gives the same area in layout pixels.
TRect DrawnWindow::ClientRect() const {
  const TRect r = LayoutClient(form_, draws_frame_);
  return {r.Left * scale_, r.Top * scale_, r.Width * scale_, r.Height * scale_};
}

TSize DrawnWindow::Size() const {
  const TSize outer = OuterSize({form_.ClientWidth(), form_.ClientHeight()}, draws_frame_);
  return {outer.Width * scale_, outer.Height * scale_};
}

bool DrawnWindow::Painted() const {
  return !form_.IsScreenCover();
}

const Pixels& DrawnWindow::Image() {
  const TSize outer = OuterSize({form_.ClientWidth(), form_.ClientHeight()}, draws_frame_);
  Pixels& layout = state_->layout;
  // Comparing the enlarged width as well catches a change of scale that leaves the layout size
  // alone. New buffers have to be painted in full.
  if (layout.width != outer.Width || layout.height != outer.Height ||
      pixels_.width != outer.Width * scale_) {
    layout.Resize(outer.Width, outer.Height);
    pixels_.Resize(outer.Width * scale_, outer.Height * scale_);
    dirty_ = {0, 0, outer.Width, outer.Height};
  }
  if (IsEmpty(dirty_) || !Painted()) return pixels_;
  // A copy, so what holds only for this paint does not leak into the lasting state.
  Look look = state_->look;
  look.active = active_;
  look.focused = active_ ? form_.ActiveControl() : nullptr;
  // A captured control looks pressed only while the pointer is on it. A combo box looks pressed
  // only when the press began on its button.
  look.pressed = state_->inside ? state_->captured : nullptr;
  if (look.pressed && look.pressed->Kind() == ControlKind::ComboBox && !state_->on_combo_button)
    look.pressed = nullptr;
  look.close_pressed = state_->close_captured && state_->inside;
  // The dirty rectangle is the clip, so pixels outside it keep what earlier paints left.
  Canvas canvas(layout, dirty_);
  if (draws_frame_) PaintFrame(canvas, form_, outer, look);
  const auto saved = canvas.Enter(LayoutClient(form_, draws_frame_));
  PaintClient(canvas, form_, look);
  canvas.Restore(saved);
  // Each layout pixel becomes a square of scale × scale.
  const TRect area = Intersection(dirty_, {0, 0, outer.Width, outer.Height});
  // At scale 2 the layout pixel (3, 5) fills columns 6 and 7 of rows 10 and 11.
  for (int y = area.Top; y < area.Top + area.Height; ++y) {
    const std::uint32_t* from = layout.data.data() + std::size_t(y) * std::size_t(layout.width);
    for (int dy = 0; dy < scale_; ++dy) {
      std::uint32_t* to =
          pixels_.data.data() + std::size_t(y * scale_ + dy) * std::size_t(pixels_.width);
      if (scale_ == 1) {
        std::copy_n(from + area.Left, area.Width, to + area.Left);
        continue;
      }
      for (int x = area.Left; x < area.Left + area.Width; ++x)
        std::fill_n(to + x * scale_, scale_, from[x]);
    }
  }
  // Damage keeps quiet about areas already inside this rectangle, so it must be emptied once
  // painted or later changes there would go unreported.
  dirty_ = {};
  return pixels_;
}

// Centres the window together with its outside frame. The sum is done in layout pixels, the unit
// the form's position uses, and the result is scaled back for the host. The form is told of its
// new place on the way.
TRect DrawnWindow::CentreOn(const TRect& screen, FrameExtents frame) {
  const TSize size = Size();
  const TSize outer{size.Width + frame.left + frame.right, size.Height + frame.top + frame.bottom};
  const TRect at = TForm::CentredOn(
      {screen.Left / scale_, screen.Top / scale_, screen.Width / scale_, screen.Height / scale_},
      {outer.Width / scale_, outer.Height / scale_});
  input::Moved(form_, at.Left, at.Top);
  return {at.Left * scale_, at.Top * scale_, outer.Width, outer.Height};
}

void DrawnWindow::FrameMoved(int x, int y) {
  // Rounded down to whole layout pixels, also left of and above the screen's origin.
  const auto layout = [this](int v) { return v >= 0 ? v / scale_ : -((-v + scale_ - 1) / scale_); };
  // A position the form already has is not passed on, so placing the window from the form's side
  // does not echo back.
  if (layout(x) != form_.Left() || layout(y) != form_.Top())
    input::Moved(form_, layout(x), layout(y));
}

void DrawnWindow::FormChanged(Aspect aspect) {
  switch (aspect) {
    case Aspect::Bounds:
      ReportSize();
      break;
    case Aspect::Caption:
    case Aspect::Style:
    case Aspect::Visible:
    case Aspect::Enabled:
    case Aspect::Focus:
      InvalidateAll();
      break;
    default:
      break;
  }
  // Runs for every aspect, because the active control or its enabled state may have changed along
  // with it.
  Follow();
}

void DrawnWindow::ControlChanged(TControl& control, Aspect aspect, const TRect& was) {
  // Both places are repainted: the old one to uncover what lies beneath, the new one to show the
  // control.
  Invalidate(was);
  Invalidate(InForm(control));
  // A control that is hidden or disabled while held down gives up the press, so the release does
  // not click it.
  if (state_->captured == &control && (!control.Showing() || !control.EffectivelyEnabled()))
    Release();
  // The program may have shortened the text, and both ends of the selection must stay within it.
  if (aspect == Aspect::Caption && &control == form_.ActiveControl() && TakesText(&control)) {
    const std::size_t size = control.Caption().size();
    state_->look.caret = std::min(state_->look.caret, size);
    state_->look.anchor = std::min(state_->look.anchor, size);
  }
  Follow();
}

void DrawnWindow::Invalidate(const TRect& client_rect) {
  if (IsEmpty(client_rect)) return;
  const TRect client = LayoutClient(form_, draws_frame_);
  Damage({client.Left + client_rect.Left, client.Top + client_rect.Top, client_rect.Width,
          client_rect.Height});
}

void DrawnWindow::InvalidateAll() {
  const TSize outer = OuterSize({form_.ClientWidth(), form_.ClientHeight()}, draws_frame_);
  Damage({0, 0, outer.Width, outer.Height});
}

void DrawnWindow::Damage(const TRect& layout_rect) {
  const TSize outer = OuterSize({form_.ClientWidth(), form_.ClientHeight()}, draws_frame_);
  // Parts outside the window are cut off first, so they neither grow the dirty rectangle nor reach
  // the host.
  const TRect rect = Intersection(layout_rect, {0, 0, outer.Width, outer.Height});
  // What is already waiting to be painted is not reported again.
  if (IsEmpty(rect) || !Painted() || Union(dirty_, rect) == dirty_) return;
  // One bounding rectangle collects the damage, so it can cover more than was reported. The host
  // is told only of the newly added part.
  dirty_ = Union(dirty_, rect);
  host_.Damaged({rect.Left * scale_, rect.Top * scale_, rect.Width * scale_, rect.Height * scale_});
}

void DrawnWindow::InvalidateControl(const TControl* control) {
  if (!control) return;
  TRect rect = InForm(*control);
  // The open list reaches beyond its combo box, so it is repainted too. Its rectangle is relative
  // to the control and is moved to client coordinates here.
  if (control == state_->focused && control->Kind() == ControlKind::ComboBox &&
      state_->look.dropped_down) {
    const TRect list = DropDownList(*control);
    rect = Union(rect, {rect.Left + list.Left, rect.Top + list.Top, list.Width, list.Height});
  }
  Invalidate(rect);
}

// Repaints what moved with the focus: the old and the new focused control (the layer
// tells the buttons whose default look changes). The caret starts at the end of a text.
void DrawnWindow::Follow() {
  State& s = *state_;
  const TControl* focused = form_.ActiveControl();
  if (focused != s.focused) {
    // Closing comes before the remembered control changes, since the area of the open list is
    // worked out from the old one.
    if (s.look.dropped_down) CloseDropDown();
    InvalidateControl(s.focused);
    InvalidateControl(focused);
    s.focused = focused;
    if (TakesText(focused)) s.look.caret = s.look.anchor = focused->Caption().size();
    ShowCaret();
  }
  UpdateBlinking();
}

// The caret shows at once after anything that moves it.
void DrawnWindow::ShowCaret() {
  State& s = *state_;
  // A repaint is needed only if the caret was in the dark half of its blink.
  if (!s.look.caret_on) InvalidateControl(form_.ActiveControl());
  s.look.caret_on = true;
  UpdateBlinking();
}

// The caret blinks while an enabled text has the focus of the active window.
void DrawnWindow::UpdateBlinking() {
  State& s = *state_;
  const TControl* focused = form_.ActiveControl();
  const bool blinks = active_ && TakesText(focused) && focused->EffectivelyEnabled();
  // The host hears of blinking only when it starts or stops, not on each call.
  if (blinks != s.blinking) {
    s.blinking = blinks;
    host_.CaretBlinks(blinks);
  }
}

void DrawnWindow::BlinkCaret() {
  State& s = *state_;
  // A tick that arrives after blinking has stopped is ignored.
  if (!s.blinking) return;
  s.look.caret_on = !s.look.caret_on;
  InvalidateControl(form_.ActiveControl());
}

void DrawnWindow::Release() {
  State& s = *state_;
  // Repaints are requested before the fields are cleared, because they say what was drawn as
  // pressed.
  if (s.captured) InvalidateControl(s.captured);
  if (s.close_captured) InvalidateAll();
  s.captured = nullptr;
  s.inside = s.close_captured = s.selecting = s.on_combo_button = false;
}

void DrawnWindow::CloseDropDown() {
  if (!state_->look.dropped_down) return;
  // This comes before the flag is cleared: InvalidateControl includes the list's area only while
  // it counts as open.
  InvalidateControl(state_->focused);
  state_->look.dropped_down = false;
  host_.GrabPointer(false);
}

// Takes layout pixels of the whole window, frame included. The local position is written only when
// a control is found, so callers set it beforehand.
TControl* DrawnWindow::ControlAt(int x, int y, int& local_x, int& local_y) const {
  const TRect client = LayoutClient(form_, draws_frame_);
  if (!client.Contains(x, y)) return nullptr;
  TControl* control = form_.ControlAt(x - client.Left, y - client.Top);
  if (!control) return nullptr;
  const TRect at = InForm(*control);
  local_x = x - client.Left - at.Left;
  local_y = y - client.Top - at.Top;
  return control;
}

void DrawnWindow::PointerMotion(int x, int y) {
  State& s = *state_;
  const int lx = x / scale_, ly = y / scale_;
  int cx = 0, cy = 0;
  TControl* under = ControlAt(lx, ly, cx, cy);
  if (s.close_captured) {
    const bool inside =
        CloseBox(OuterSize({form_.ClientWidth(), form_.ClientHeight()}, true)).Contains(lx, ly);
    if (inside != s.inside) {
      s.inside = inside;
      InvalidateAll();
    }
  } else if (s.captured) {
    const TRect at = InForm(*s.captured);
    const TRect client = LayoutClient(form_, draws_frame_);
    const int px = lx - client.Left - at.Left, py = ly - client.Top - at.Top;
    if (s.selecting) {
      // Only the caret follows the pointer, while the anchor stays where the press put it. A
      // pointer left of the text gives place 0, one beyond its right end gives the last place.
      s.look.caret = PlaceAt(s.captured->Font(), s.captured->Caption(), px - TextLeft(*s.captured));
      InvalidateControl(s.captured);
    } else {
      // For a press on a combo box's button only the button counts as inside, not the rest of the
      // control.
      const bool inside = s.on_combo_button ? ComboButton(*s.captured).Contains(px, py)
                                            : TRect{0, 0, at.Width, at.Height}.Contains(px, py);
      if (inside != s.inside) {
        s.inside = inside;
        InvalidateControl(s.captured);
      }
    }
  }
  Cursor cursor = Cursor::Arrow;
  // The button of a combo box keeps the arrow, as no text can be placed there.
  if (TakesText(under) && under->EffectivelyEnabled() &&
      !(under->Kind() == ControlKind::ComboBox && ComboButton(*under).Contains(cx, cy)))
    cursor = Cursor::IBeam;
  if (cursor != s.cursor) {
    s.cursor = cursor;
    host_.SetCursor(cursor);
  }
}

void DrawnWindow::PointerLeave() {
  State& s = *state_;
  if (s.cursor != Cursor::Arrow) {
    s.cursor = Cursor::Arrow;
    host_.SetCursor(Cursor::Arrow);
  }
}

void DrawnWindow::PointerPress(int x, int y, PointerButton button, bool double_click) {
  State& s = *state_;
  const int lx = x / scale_, ly = y / scale_;
  if (s.look.dropped_down) {
    // A press anywhere closes the open list, and does no more.
    CloseDropDown();
    return;
  }
  if (button != PointerButton::Left || !form_.AcceptsInput()) return;
  if (draws_frame_) {
    const TSize outer = OuterSize({form_.ClientWidth(), form_.ClientHeight()}, true);
    // Tested before the caption bar, so a press here is held for the release and does not start a
    // move.
    if (CloseBox(outer).Contains(lx, ly)) {
      s.close_captured = s.inside = true;
      InvalidateAll();
      return;
    }
    if (CaptionBar(outer).Contains(lx, ly)) {
      if (!double_click) host_.StartMove();
      return;
    }
  }
  int cx = 0, cy = 0;
  TControl* control = ControlAt(lx, ly, cx, cy);
  if (!control || !control->EffectivelyEnabled()) return;
  // Remembered until the release, which then does not add another click to the double click.
  s.second_press = double_click;
  auto* win = control->IsWinControl() ? static_cast<TWinControl*>(control) : nullptr;
  switch (control->Kind()) {
    case ControlKind::Button:
    case ControlKind::BitBtn:
    case ControlKind::CheckBox:
      input::Focused(*win);
      s.captured = control;
      s.inside = true;
      s.second_press = false;  // a quick second press is a press like any other
      InvalidateControl(control);
      break;
    case ControlKind::ComboBox:
      input::Focused(*win);
      // Follow must come before the code below: on a change of focus it closes an open list and
      // puts the caret at the end, which would undo what the press sets.
      Follow();
      if (ComboButton(*control).Contains(cx, cy)) {
        s.captured = control;
        s.inside = s.on_combo_button = true;
        s.look.dropped_down = true;
        host_.GrabPointer(true);
        InvalidateControl(control);
        break;
      }
      [[fallthrough]];
    case ControlKind::Edit:
      input::Focused(*win);
      Follow();
      s.captured = control;
      s.inside = true;
      // A double click selects the whole text; a single press sets both ends at the pointer and
      // starts a drag.
      if (double_click) {
        s.look.anchor = 0;
        s.look.caret = control->Caption().size();
      } else {
        s.look.caret = s.look.anchor =
            PlaceAt(control->Font(), control->Caption(), cx - TextLeft(*control));
        s.selecting = true;
      }
      InvalidateControl(control);
      ShowCaret();
      break;
    case ControlKind::RadioGroup: {
      const int item = RadioItemAt(*control, cx, cy);
      // A negative item means the press missed the choices, and then the group does not take the
      // focus either.
      if (item < 0) break;
      input::Focused(*win);
      input::ItemChosen(static_cast<TRadioGroup&>(*control), item);
      InvalidateControl(control);
      break;
    }
    default:
      // Labels, images, panels and group boxes: a click is a press and a release on
      // them; the second press of a double click is the double click.
      s.captured = control;
      s.inside = true;
      if (double_click) input::DoubleClick(*control);
      break;
  }
  Follow();
}

void DrawnWindow::PointerRelease(int x, int y, PointerButton button) {
  State& s = *state_;
  if (button != PointerButton::Left) return;
  // Brings the inside flag and the dragged selection up to the release point, even if no motion
  // was reported there.
  PointerMotion(x, y);
  if (s.close_captured) {
    // Saved first, because Release clears it. The capture is gone before the form is asked to
    // close.
    const bool close = s.inside;
    Release();
    if (close) input::CloseBox(form_);
    return;
  }
  TControl* control = s.captured;
  if (!control) return;
  // Worked out before Release clears the flags. Text controls never click here, and a press on the
  // combo button has already done its work by opening the list.
  const bool click =
      s.inside && !s.second_press && !s.on_combo_button && !s.selecting && !TakesText(control);
  Release();
  if (click) input::Click(*control);
  Follow();
}

void DrawnWindow::KeyPress(int key, TShiftState shift, std::string_view text) {
  State& s = *state_;
  // Keys that close the list are used up by doing so: Escape or Return does not reach the form as
  // well.
  if (s.look.dropped_down &&
      (key == VK_ESCAPE || key == VK_RETURN || key == VK_F4 || (shift.Alt && key == VK_UP))) {
    CloseDropDown();
    return;
  }
  const TControl* focused_before = form_.ActiveControl();
  // The form sees the key first, and one that it takes does not reach the text or the radio group.
  if (input::Key(form_, key, shift)) {
    Follow();
    // Tabbing into a text selects all of it.
    const TControl* now = form_.ActiveControl();
    if (key == VK_TAB && now != focused_before && TakesText(now)) {
      // Set after Follow, which has just put both ends at the end of the text.
      s.look.anchor = 0;
      s.look.caret = now->Caption().size();
    }
    return;
  }
  if (!form_.AcceptsInput()) return;
  TWinControl* focused = form_.ActiveControl();
  if (!focused || !focused->EffectivelyEnabled()) return;
  if (focused->Kind() == ControlKind::RadioGroup) {
    auto& group = static_cast<TRadioGroup&>(*focused);
    const int count = int(group.Items().size());
    const int step = key == VK_DOWN || key == VK_RIGHT ? 1
                     : key == VK_UP || key == VK_LEFT  ? -1
                                                       : 0;
    if (count > 0 && step != 0) {
      // Adding the count keeps the value from going negative, so the choice wraps: of 3 items, up
      // from 0 gives 2 and down from 2 gives 0.
      input::ItemChosen(group, (group.ItemIndex() + step + count) % count);
      InvalidateControl(&group);
    }
    return;
  }
  if (!TakesText(focused)) return;
  if (focused->Kind() == ControlKind::ComboBox &&
      (key == VK_F4 || (shift.Alt && (key == VK_DOWN || key == VK_UP)))) {
    s.look.dropped_down = true;
    host_.GrabPointer(true);
    InvalidateControl(focused);
    return;
  }
  EditKey(*focused, key, shift, text);
}

void DrawnWindow::EditKey(TWinControl& edit, int key, TShiftState shift, std::string_view typed) {
  Look& look = state_->look;
  std::string text = edit.Caption();
  // The offsets are bytes into the caption and are limited first, because the ranges below are cut
  // out of the text with them.
  look.caret = std::min(look.caret, text.size());
  look.anchor = std::min(look.anchor, text.size());
  const std::size_t from = std::min(look.caret, look.anchor);
  const std::size_t to = std::max(look.caret, look.anchor);
  // With Shift the anchor stays and the selection grows or shrinks; without it both ends meet at
  // the new place.
  const auto move = [&](std::size_t place) {
    look.caret = place;
    if (!shift.Shift) look.anchor = place;
  };
  // Replaces a range and leaves the caret after the new text: in "hello", replacing 1 to 3 with
  // "X" gives "hXlo" and caret 2.
  const auto replace = [&](std::size_t begin, std::size_t end, std::string_view with) {
    text.replace(begin, end - begin, with);
    input::TextEdited(edit, text);
    // The layer may refuse the edit: the caret stays within what it kept.
    const std::size_t place = std::min(begin + with.size(), edit.Caption().size());
    look.caret = look.anchor = place;
  };
  switch (key) {
    case VK_LEFT:
      // Without Shift an existing selection collapses to its near end instead of moving on: with 1
      // to 3 selected, Left goes to 1 and Right to 3.
      move(from != to && !shift.Shift ? from : Before(text, look.caret));
      break;
    case VK_RIGHT:
      move(from != to && !shift.Shift ? to : After(text, look.caret));
      break;
    case VK_HOME:
      move(0);
      break;
    case VK_END:
      move(text.size());
      break;
    case VK_BACK:
      // A selection is removed as a whole; without one, the character before the caret goes with
      // all its bytes. At the start of the text nothing is replaced.
      if (from != to)
        replace(from, to, "");
      else if (from > 0)
        replace(Before(text, from), from, "");
      break;
    case VK_DELETE:
      if (from != to)
        replace(from, to, "");
      else if (from < text.size())
        replace(from, After(text, from), "");
      break;
    case VK_INSERT:
      if (shift.Ctrl && from != to) host_.Copy(std::string_view(text).substr(from, to - from));
      // Copying changes neither text nor caret, so the repaint below is skipped.
      return;
    default:
      if (shift.Ctrl && key == 'A') {
        look.anchor = 0;
        look.caret = text.size();
      } else if (shift.Ctrl && (key == 'C' || key == 'X')) {
        if (from == to) return;
        host_.Copy(std::string_view(text).substr(from, to - from));
        if (key == 'X') replace(from, to, "");
      } else if (!shift.Ctrl && !shift.Alt && !typed.empty() &&
                 static_cast<unsigned char>(typed[0]) >= 0x20 && typed[0] != 0x7f) {
        // Typed text takes the place of the selection. Control characters were kept out by the
        // test above, whose unsigned cast lets the high bytes of UTF-8 through.
        replace(from, to, typed);
      } else {
        return;
      }
      break;
  }
  InvalidateControl(&edit);
  ShowCaret();
}

// Keys act when pressed, so a release has nothing to do.
void DrawnWindow::KeyRelease(int) {}

void DrawnWindow::FocusIn() {
  // Set first, because the caret blinks only in an active window and ShowCaret checks that.
  active_ = true;
  InvalidateAll();
  ShowCaret();
}

void DrawnWindow::FocusOut() {
  active_ = false;
  // An open list gives back the pointer grab, and a held press is dropped so that a later release
  // clicks nothing.
  CloseDropDown();
  Release();
  InvalidateAll();
  ShowCaret();
}

}  // namespace vcl::render
