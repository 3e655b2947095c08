#pragma once
// The Platform of the Wayland backend: windows drawn by the renderer on xdg-shell
// surfaces, or on overlay layer surfaces while the cover is up where the compositor
// offers the layer shell; timers and the connection in one event loop.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "vcl/platform.h"
#include "vcl/posix/event_loop.h"
#include "vcl/posix/quit_signals.h"
#include "vcl/wayland/arrow_cursor.h"
#include "vcl/wayland/clipboard.h"
#include "vcl/wayland/cover.h"
#include "vcl/wayland/display.h"
#include "vcl/wayland/seat.h"

namespace vcl::wayland {

class FormWindow;

class WaylandPlatform : public Platform {
 public:
  explicit WaylandPlatform(std::unique_ptr<Display> display);
  ~WaylandPlatform() override;

  std::unique_ptr<Peer> CreatePeer(TControl& control) override;
  TSize TextExtent(const TFont& font, std::string_view text) override;
  bool StartTimer(TTimer& timer) override;
  void StopTimer(TTimer& timer) override;
  void ProcessEvents() override;
  void ShowErrorBox(const std::string& caption, const std::string& text) override;
  void SetTitle(const std::string& title) override { title_ = title; }
  void SetIcon(const TPicture&) override {}
  std::int64_t SystemVolumeSize() override;

  Display& Connection() { return *display_; }
  Seat& TheSeat() { return seat_; }
  Clipboard& TheClipboard() { return clipboard_; }
  posix::EventLoop& Loop() { return loop_; }
  const std::string& Title() const { return title_; }

  // Runs the action from the loop, before it waits again.
  void Post(std::function<void()> action) { posted_.push_back(std::move(action)); }
  // The window's pixels go to the compositor before the loop waits again.
  void Schedule(FormWindow* window) { scheduled_.insert(window); }

  void AddWindow(FormWindow* window) { windows_.insert(window); }
  // The window of a form, or null.
  FormWindow* WindowOf(const TForm& form) const;
  void RemoveWindow(FormWindow* window);
  // The cover, shown by the form that is one; windows shown while it is up lie above it.
  ScreenCover& Cover() { return cover_; }
  void CoverChanged();
  // An overlay above the cover was placed, or went.
  void OverlaysMoved();
  // The active form's window gets the keyboard back from the surface clicked, where the
  // compositor lets a client pass it on (xdg-activation).
  void HandFocusAbove(wl_surface* clicked, std::uint32_t serial);

 private:
  void Present();

  std::unique_ptr<Display> display_;
  posix::EventLoop loop_;
  posix::QuitSignals quit_signals_;
  Seat seat_;
  ArrowCursor arrow_;
  Clipboard clipboard_;
  ScreenCover cover_;
  std::string title_;
  std::deque<std::function<void()>> posted_;
  std::set<FormWindow*> scheduled_;
  std::set<FormWindow*> windows_;
  std::map<const TTimer*, posix::EventLoop::TimerId> timers_;
  posix::EventLoop::TimerId keep_in_view_ = 0;
};

// Opens the session's compositor; null when there is none that answers.
std::unique_ptr<Platform> Open();
// The platform on a compositor already connected.
std::unique_ptr<Platform> Open(std::unique_ptr<Display> display);

}  // namespace vcl::wayland
