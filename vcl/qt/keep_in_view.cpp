#include "vcl/qt/keep_in_view.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <optional>

#include "vcl/qt/screen_area.h"
#include "vcl/qt/window_manager_x11.h"

namespace vcl::qt {

namespace {
// Well inside the half second after which a screen that takes no clicks looks frozen.
constexpr int kDeadlineMs = 250;

// Where the frame must go for its title bar and buttons to be on a monitor, when it
// is not there. Only on X11 does a program place its windows.
std::optional<QPoint> PlaceInReach(const QWindow& window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return {};
  const TDesktop desktop = CurrentDesktop();
  const TRect frame = ToTRect(window.frameGeometry());
  if (desktop.InReach(frame)) return {};
  const TRect fitted = desktop.Fitted(frame);
  return QPoint(fitted.Left, fitted.Top);
}

QWindow* ShownModalWindow() {
  QWindow* window = QGuiApplication::modalWindow();
  return window && window->isVisible() ? window : nullptr;
}

TModalWatch::Seen Look() {
  const QWindow* window = ShownModalWindow();
  if (!window) return {};
  return {.hidden = OutOfView(*window), .out_of_reach = PlaceInReach(*window).has_value()};
}

}  // namespace

KeepInView::KeepInView(std::function<void(bool lost)> lost) : on_lost_(std::move(lost)) {
  check_.setSingleShot(true);
  check_.setInterval(0);
  QObject::connect(&check_, &QTimer::timeout, [this] { Carry(watch_.Checked(Look())); });
  deadline_.setSingleShot(true);
  deadline_.setInterval(kDeadlineMs);
  QObject::connect(&deadline_, &QTimer::timeout, [this] { Carry(watch_.DeadlinePassed(Look())); });
  // A monitor unplugged may leave the window on none.
  const auto recheck = [this] {
    if (running_ && !check_.isActive()) check_.start();
  };
  QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &check_, recheck);
  QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, &check_, recheck);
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
  watch_.Reset();
  lost_ = false;
}

// Every change a window manager makes to a window's state, desktop, mapping or
// place shows as one of these, on our windows or on the root.
bool KeepInView::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  switch (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
      if (!check_.isActive()) check_.start();
      break;
    default:
      break;
  }
  return false;
}

void KeepInView::Carry(TModalWatch::Steps steps) {
  if (QWindow* window = ShownModalWindow()) {
    if (steps.bring_back) BringBack(*window);
    if (const std::optional<QPoint> place = PlaceInReach(*window); steps.move_back && place)
      window->setFramePosition(*place);
  }
  if (steps.stop_deadline) deadline_.stop();
  if (steps.start_deadline) deadline_.start();
  if (watch_.Lost() == lost_) return;
  lost_ = watch_.Lost();
  on_lost_(lost_);
}

}  // namespace vcl::qt
