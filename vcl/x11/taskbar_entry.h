#pragma once
// The application's one taskbar entry: a window that stands for the whole program, kept
// iconified under the application's title and icon, while the forms skip the taskbar.
// Activating the entry activates the form in front; closing it closes the main form.
// It leads the forms' window group. Without a window manager there is no taskbar, and
// it is never mapped.

#include <xcb/xcb.h>

#include <functional>
#include <string>

namespace vcl {
class TPicture;
}

namespace vcl::x11 {

class Display;

class TaskbarEntry {
 public:
  // `activate_front` brings the form in front forward.
  TaskbarEntry(const Display& display, std::function<void()> activate_front);
  ~TaskbarEntry();
  TaskbarEntry(const TaskbarEntry&) = delete;
  TaskbarEntry& operator=(const TaskbarEntry&) = delete;

  xcb_window_t Window() const { return window_; }
  void SetTitle(const std::string& title);
  void SetIcon(const TPicture& icon);
  // Puts the entry on the taskbar, once a form is shown.
  void Show();
  // An event on the entry's window.
  void Handle(const xcb_generic_event_t& event);

 private:
  void Iconify();

  const Display& display_;
  std::function<void()> activate_front_;
  xcb_window_t window_ = XCB_NONE;
  bool shown_ = false;
};

}  // namespace vcl::x11
