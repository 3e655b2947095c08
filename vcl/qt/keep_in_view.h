#pragma once
// Keeps the application's modal window in view while it runs: whatever the window
// manager does to it (iconify, roll up, another desktop) is undone at once, and a
// move that takes its title bar or buttons off the monitors is answered by moving
// it back onto the nearest one. When it cannot be undone soon, the owner hears that
// the window is lost, and hears again once it is back. The rule is TModalWatch's.

#include <QAbstractNativeEventFilter>
#include <QTimer>
#include <functional>

#include "vcl/modal_watch.h"

namespace vcl::qt {

class KeepInView : private QAbstractNativeEventFilter {
 public:
  explicit KeepInView(std::function<void(bool lost)> lost);
  ~KeepInView() override;
  KeepInView(const KeepInView&) = delete;
  KeepInView& operator=(const KeepInView&) = delete;

  void Start();
  void Stop();

 private:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;
  void Carry(TModalWatch::Steps steps);

  std::function<void(bool)> on_lost_;
  TModalWatch watch_;
  QTimer check_;     // coalesces the window manager's bursts of changes
  QTimer deadline_;  // how long the window manager has to give the window back
  bool running_ = false;
  bool lost_ = false;
};

}  // namespace vcl::qt
