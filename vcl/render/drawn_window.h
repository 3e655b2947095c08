#pragma once
// One top-level form drawn by the program itself: its pixels and its interaction.
// A backend that draws its own windows holds one per form, copies its pixels to the
// screen, and feeds it the window's input; the rules of pressing, focusing, typing
// and choosing live here once, so every such backend behaves the same.

#include <cstdint>
#include <memory>
#include <string_view>

#include "vcl/peer.h"
#include "vcl/render/pixels.h"
#include "vcl/types.h"

namespace vcl {
class TControl;
class TForm;
class TWinControl;
}  // namespace vcl

namespace vcl::render {

enum class PointerButton { Left, Middle, Right };
enum class Cursor { Arrow, IBeam };

// What a window manager puts around a window, in screen pixels.
struct FrameExtents {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class DrawnWindow {
 public:
  // What the window needs from the backend. Coordinates are buffer pixels.
  class Host {
   public:
    virtual ~Host() = default;
    // These pixels changed: Image() has them repainted when asked.
    virtual void Damaged(const TRect& rect) = 0;
    // The buffer's size changed (the form's size, the frame or the scale did); the
    // size at construction is Size().
    virtual void Resized(TSize size) = 0;
    // A press on the drawn caption: the window manager moves the window from now on.
    virtual void StartMove() = 0;
    // A drop-down list opened (true) or closed: while open, a press outside the window
    // should reach it (as PointerPress outside its size) so that it closes the list.
    virtual void GrabPointer(bool grab) = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    // While true, the caret blinks: call BlinkCaret every kCaretBlinkMs. A host without
    // a timer shows a steady caret.
    virtual void CaretBlinks(bool) {}
    // The user copied this text (Ctrl+C, Ctrl+Insert, Ctrl+X): it goes to the clipboard.
    virtual void Copy(std::string_view) {}
  };

  static constexpr int kCaretBlinkMs = 500;

  // The frame, when drawn here, is the classic dialog frame: caption bar with the
  // form's caption and a close box, raised border. Scale is 1 or 2 (pixel-doubled).
  DrawnWindow(TForm& form, Host& host, int scale, bool draws_frame);
  ~DrawnWindow();
  DrawnWindow(const DrawnWindow&) = delete;
  DrawnWindow& operator=(const DrawnWindow&) = delete;

  // The window that draws a form, or null.
  static DrawnWindow* Of(const TForm& form);

  TForm& Form() const { return form_; }
  int Scale() const { return scale_; }
  void SetScale(int scale);
  bool DrawsFrame() const { return draws_frame_; }
  void SetDrawsFrame(bool draws_frame);

  // The size of a window around a client area, in layout pixels (unscaled): what
  // TForm::CentredOn takes as the outer size when the frame is drawn here.
  static TSize OuterSize(TSize client, bool draws_frame);
  // Where the client area stands in the buffer (buffer pixels).
  TRect ClientRect() const;
  // The buffer's size.
  TSize Size() const;
  // False for a form with a clear brush (a screen cover): it has no pixels at all.
  bool Painted() const;
  // The pixels, everything damaged repainted first.
  const Pixels& Image();

  // Placement, in screen pixels. The form's Left and Top are its outer frame's place in
  // layout pixels; `frame` is what a window manager puts around the buffer, if any.
  // Where the whole window stands centred on a screen area (the layer's rule): the
  // layer hears of the place at once; the backend moves the window's frame there.
  TRect CentreOn(const TRect& screen, FrameExtents frame = {});
  // The window's frame now stands here (screen pixels): the layer hears of it only
  // when that is a move.
  void FrameMoved(int x, int y);

  // The layer changed something: a form peer forwards its Sync here, a control's
  // drawn peer calls Invalidate with the control's area in client coordinates.
  void FormChanged(Aspect aspect);
  void ControlChanged(TControl& control, Aspect aspect, const TRect& was);
  void Invalidate(const TRect& client_rect);
  void InvalidateAll();

  // Input, in buffer pixels. double_click is the backend's own flag for the second
  // press of a double click (the first press is reported as a plain press before).
  void PointerMotion(int x, int y);
  void PointerLeave();
  void PointerPress(int x, int y, PointerButton button, bool double_click);
  void PointerRelease(int x, int y, PointerButton button);
  // A key pressed: the virtual-key code as vcl/types.h gives it (0 for a key with
  // none), the modifiers, and the text it types in UTF-8 (empty for none).
  void KeyPress(int key, TShiftState shift, std::string_view text);
  // Nothing in the classic rules happens on a release: the layer acts on presses.
  void KeyRelease(int key);
  // The native window got or lost the keyboard (its caption shows active or not).
  void FocusIn();
  void FocusOut();
  bool Active() const { return active_; }
  // The caret's next phase, shown or hidden.
  void BlinkCaret();

 private:
  struct State;  // pressed, caret, drop-down and cursor state
  void Damage(const TRect& layout_rect);
  void ReportSize();
  void InvalidateControl(const TControl* control);
  void Follow();
  void ShowCaret();
  void UpdateBlinking();
  void Release();
  void CloseDropDown();
  TControl* ControlAt(int x, int y, int& local_x, int& local_y) const;
  void EditKey(TWinControl& edit, int key, TShiftState shift, std::string_view typed);

  TForm& form_;
  Host& host_;
  int scale_;
  bool draws_frame_;
  bool active_ = false;
  Pixels pixels_;
  TRect dirty_{};  // in layout pixels
  std::unique_ptr<State> state_;
};

}  // namespace vcl::render
