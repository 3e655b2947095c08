#include "vcl/qt/keep_in_view.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include "vcl/qt/window_manager_x11.h"

namespace vcl::qt {

namespace {
// Well inside the half second after which a screen that takes no clicks looks frozen.
constexpr int kDeadlineMs = 250;
}  // namespace

KeepInView::KeepInView(std::function<void(bool lost)> lost) : on_lost_(std::move(lost)) {
  check_.setSingleShot(true);
  check_.setInterval(0);
  QObject::connect(&check_, &QTimer::timeout, [this] { Check(); });
  deadline_.setSingleShot(true);
  deadline_.setInterval(kDeadlineMs);
  QObject::connect(&deadline_, &QTimer::timeout, [this] { GiveUp(); });
}

KeepInView::~KeepInView() {
  Stop();
}

void KeepInView::Start() {
  if (running_) return;
  running_ = true;
  QCoreApplication::instance()->installNativeEventFilter(this);
  check_.start();
}

void KeepInView::Stop() {
  if (!running_) return;
  running_ = false;
  QCoreApplication::instance()->removeNativeEventFilter(this);
  check_.stop();
  deadline_.stop();
  lost_ = false;
}

// Every change a window manager makes to a window's state, desktop or mapping
// shows as one of these, on our windows or on the root.
bool KeepInView::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  switch (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
      if (!check_.isActive()) check_.start();
      break;
    default:
      break;
  }
  return false;
}

void KeepInView::Check() {
  QWindow* window = QGuiApplication::modalWindow();
  if (!window || !window->isVisible() || !OutOfView(*window)) {
    deadline_.stop();
    SetLost(false);
    return;
  }
  if (lost_ || deadline_.isActive()) return;
  BringBack(*window);
  deadline_.start();
}

void KeepInView::GiveUp() {
  const QWindow* window = QGuiApplication::modalWindow();
  SetLost(window && window->isVisible() && OutOfView(*window));
}

void KeepInView::SetLost(bool lost) {
  if (lost == lost_) return;
  lost_ = lost;
  on_lost_(lost);
}

}  // namespace vcl::qt
