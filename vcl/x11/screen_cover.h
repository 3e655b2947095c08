#pragma once
// A window over every X screen that paints nothing and takes every click, so the
// screen looks untouched but the programs beneath get no input. It has no taskbar
// entry and never takes the focus. Our windows lie above it; without a window manager
// so do they above any window mapped later. It never stands alone over the screen:
// while it is up, the application's modal window stays in view and within reach, and
// if the window manager keeps it out of either, the cover steps down until it is back.

#include <xcb/xcb.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "vcl/modal_watch.h"
#include "vcl/posix/event_loop.h"

namespace vcl::x11 {

class FormWindow;
class X11Platform;

class ScreenCover {
 public:
  explicit ScreenCover(X11Platform& platform);
  ~ScreenCover();
  ScreenCover(const ScreenCover&) = delete;
  ScreenCover& operator=(const ScreenCover&) = delete;

  // Showing a shown cover, or hiding a hidden one, changes nothing. The title names
  // the window for tools; nothing displays it.
  void Show(const std::string& title);
  void Hide();
  bool Visible() const { return visible_; }

  // An event on a root window, or one that may have changed the stacking.
  void RootChanged(const xcb_generic_event_t& event);
  // Something a window manager may have done to our windows: checked soon.
  void CheckInView();

 private:
  struct Cover {
    xcb_window_t root;
    xcb_window_t window;
    xcb_colormap_t colormap = XCB_NONE;
  };
  struct Fight {
    std::chrono::steady_clock::time_point since;
    int times = 0;
  };

  void Raise();
  void Lower();
  Cover Create(const xcb_screen_t& screen, std::size_t number, const std::string& title);
  void Fit(const xcb_configure_notify_event_t& root);
  void Restack();
  void Restack(const Cover& cover, const std::vector<xcb_window_t>& own);
  xcb_window_t TopmostIntruder(const std::vector<xcb_window_t>& higher, xcb_window_t cover);
  bool WorthGoingOver(xcb_window_t window);
  void Place(xcb_window_t window, xcb_window_t sibling, xcb_stack_mode_t mode);
  FormWindow* ShownModal() const;
  TModalWatch::Seen Look() const;
  void Carry(TModalWatch::Steps steps);
  void SetLost(bool lost);
  void StopTimer(posix::EventLoop::TimerId& id);

  X11Platform& platform_;
  std::vector<Cover> covers_;
  std::map<xcb_window_t, Fight> fights_;
  std::string title_;
  bool visible_ = false;
  TModalWatch watch_;
  bool lost_ = false;  // the modal window is out of view or reach: the cover has stepped down
  posix::EventLoop::TimerId check_ = 0;
  posix::EventLoop::TimerId deadline_ = 0;
};

}  // namespace vcl::x11
