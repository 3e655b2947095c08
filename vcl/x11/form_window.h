#pragma once
// A form's X window: the renderer's pixels copied to it, its input fed to the drawn
// window, the window manager told what kind of window it is. A screen cover form has
// no window of its own on the screen: the cover stands in for it.

#include <xcb/xcb.h>

#include <memory>
#include <string_view>

#include "vcl/monitors.h"
#include "vcl/peer.h"
#include "vcl/posix/keymap.h"
#include "vcl/render/drawn_window.h"

namespace vcl {
class TForm;
}

namespace vcl::x11 {

class X11Platform;
class ScreenCover;

class FormWindow final : public Peer, public render::DrawnWindow::Host {
 public:
  FormWindow(X11Platform& platform, TForm& form);
  ~FormWindow() override;

  void Sync(Aspect aspect) override;
  // An event for this window.
  void Handle(const xcb_generic_event_t& event);
  // Copies what changed to the screen.
  void Paint();

  TForm& Form() const { return form_; }
  xcb_window_t Window() const { return window_; }
  // Mapped by us (the window manager may still keep it out of view).
  bool Shown() const { return shown_; }
  // The window manager's frame around it, or the window itself.
  xcb_window_t Top() const;
  // Requests the window back from whatever the window manager did to it.
  void BringBack();
  bool OutOfView() const;
  // Its title bar and buttons on a monitor, where the server has it now.
  bool InReach();
  // A form that stays on top asks again to be kept above other windows, once each time
  // the window manager stops doing so ("always on top" unticked, "always below" chosen).
  void KeepAbove();
  // A window moved off the desktop's monitors comes back whole, or with its title bar
  // and close box on one: off the current monitors, or those of a desktop given.
  void KeepWhole();
  void KeepWhole(const TDesktop& desktop);
  // Brings the window to the front with the keyboard focus.
  void Activate();
  void KeyPressed(const posix::KeyPress& press);

 private:
  void Damaged(const TRect& rect) override;
  void Resized(TSize size) override;
  void StartMove() override {}  // the window manager draws and moves the frame
  void GrabPointer(bool grab) override;
  void SetCursor(render::Cursor cursor) override;
  void CaretBlinks(bool blinks) override;
  void Copy(std::string_view utf8) override;

  void SyncBounds();
  void SyncVisible();
  void SyncCaption();
  void SyncStyle();
  void SyncStates();
  void SyncHints();
  void SyncIcon();
  void Center();
  bool Locate();
  TRect Frame() const;
  void Report();
  void Configured(const xcb_configure_notify_event_t& event);
  void FrameExtentsChanged();
  void Press(const xcb_button_press_event_t& event);
  void ClientMessage(const xcb_client_message_event_t& event);
  int Scale() const;

  X11Platform& platform_;
  TForm& form_;
  xcb_window_t window_ = XCB_NONE;
  xcb_gcontext_t gc_ = XCB_NONE;
  std::unique_ptr<render::DrawnWindow> drawn_;
  std::unique_ptr<ScreenCover> cover_;
  TRect pending_{};  // buffer pixels still to copy
  bool shown_ = false;
  bool managed_ = false;     // mapped by the window manager since it was shown
  bool kept_above_ = false;  // last seen kept above by the window manager
  bool centre_when_framed_ = false;
  bool fit_when_framed_ = false;
  int frame_[4] = {0, 0, 0, 0};  // left, right, top, bottom
  TSize size_{};                 // of the X window
  int at_x_ = 0, at_y_ = 0;      // where the frame was last put or found, device pixels
  // The press before, for the double-click test.
  xcb_timestamp_t last_press_time_ = 0;
  int last_press_x_ = -100, last_press_y_ = -100;
  std::uint8_t last_press_button_ = 0;
  bool grabbed_ = false;
  xcb_cursor_t ibeam_ = XCB_NONE;
  std::uint64_t blink_ = 0;  // the caret's timer in the loop, or 0
};

}  // namespace vcl::x11
