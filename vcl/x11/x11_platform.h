#pragma once
// The X11 platform on xcb: drawn windows, keys through xkbcommon, timers in the
// program's own event loop, the screen cover and the window-manager rules.

#include <map>
#include <memory>

#include "vcl/platform.h"
#include "vcl/posix/event_loop.h"
#include "vcl/posix/quit_signals.h"
#include "vcl/x11/clipboard.h"
#include "vcl/x11/display.h"
#include "vcl/x11/keyboard.h"

namespace vcl {
class TForm;
}

namespace vcl::x11 {

class FormWindow;
class ScreenCover;
class TaskbarEntry;

class X11Platform : public Platform {
 public:
  explicit X11Platform(OpenedDisplay connected);
  ~X11Platform() override;

  std::unique_ptr<Peer> CreatePeer(TControl& control) override;
  TSize TextExtent(const TFont& font, std::string_view text) override;
  bool StartTimer(TTimer& timer) override;
  void StopTimer(TTimer& timer) override;
  void ProcessEvents() override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void SetIcon(const TPicture& icon) override;
  std::int64_t SystemVolumeSize() override;

  Display& X() { return display_; }
  const TPicture& Icon() const { return icon_; }
  // The window that groups the forms and stands for the application on the taskbar.
  xcb_window_t Leader() const;
  // A form is shown: the application's entry goes on the taskbar.
  void ShowTaskbarEntry();
  // The windows of the forms, by X window.
  void Add(FormWindow& window);
  void Remove(FormWindow& window);
  FormWindow* WindowOf(xcb_window_t window) const;
  FormWindow* WindowOf(const TForm& form) const;
  const std::map<xcb_window_t, FormWindow*>& Windows() const { return windows_; }
  // Something a window manager may have done to a window of ours: checked soon.
  void CheckInView();
  // The cover shown, whose stacking follows the screen's, or null.
  void SetCover(ScreenCover* cover) { cover_ = cover; }
  // What the program watches on its screen's root.
  static constexpr std::uint32_t kRootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
  posix::EventLoop& Loop() { return loop_; }
  // The server time of the user's last key or button press: window managers keep the
  // focus from windows the user did not just ask for.
  xcb_timestamp_t UserTime() const { return user_time_; }
  Clipboard& CopiedText() { return *clipboard_; }

 private:
  // Dispatches every event already at hand; false when there was none.
  bool DrainEvents();
  void Dispatch(const xcb_generic_event_t& event);

  Display display_;
  Keyboard keyboard_;
  posix::EventLoop loop_;
  posix::QuitSignals quit_signals_;
  std::map<const TTimer*, posix::EventLoop::TimerId> timers_;
  std::map<xcb_window_t, FormWindow*> windows_;
  std::unique_ptr<TaskbarEntry> taskbar_;
  std::unique_ptr<Clipboard> clipboard_;
  ScreenCover* cover_ = nullptr;
  xcb_timestamp_t user_time_ = XCB_CURRENT_TIME;
  TPicture icon_;
};

// The platform, once the display is open; ends the program with one line when it
// cannot be opened.
std::unique_ptr<Platform> Open();
// The platform, or null when the display is not named, refuses or has not answered
// within the limit (the program may then turn to another display server).
std::unique_ptr<Platform> TryOpen(std::chrono::milliseconds limit);

}  // namespace vcl::x11
