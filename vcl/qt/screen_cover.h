#pragma once
// A window over the whole desktop (every monitor) that paints nothing and takes
// every click, so the screen looks untouched but the programs beneath get no
// input. It has no taskbar entry and, on X11, never takes the focus (a Wayland
// compositor activates it as it does every new window or one clicked; the focus
// then goes back to the window above). A window shown after it lies above it and
// stays usable. The cover never stands alone over the screen: while it is up, the
// application's modal window stays in view, and if the window manager keeps that
// window out of view, the cover steps down until it is back. Where the compositor
// can take that window out of view unseen, there is no cover at all.

#include <memory>
#include <string>

namespace vcl::qt {

class KeepInView;

class ScreenCover {
 public:
  ScreenCover();
  ~ScreenCover();
  ScreenCover(const ScreenCover&) = delete;
  ScreenCover& operator=(const ScreenCover&) = delete;

  // Needs the QGuiApplication, which must outlive the cover. Showing a shown
  // cover, or hiding a hidden one, changes nothing. The title names the window
  // for tools; nothing displays it.
  void Show(const std::string& title);
  void Hide();
  bool Visible() const { return visible_; }
  // Takes the cover off the screen for a while, or puts it back; Visible() stays.
  void Suspend();
  void Resume();

  class Backend;

 private:
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<KeepInView> keep_in_view_;
  std::string title_;
  bool visible_ = false;
  bool suspended_ = false;
};

}  // namespace vcl::qt
