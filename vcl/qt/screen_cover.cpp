#include "vcl/qt/screen_cover.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

#include "vcl/qt/environment.h"
#include "vcl/qt/keep_in_view.h"
#include "vcl/qt/screen_cover_backend.h"
#include "vcl/qt/wayland_globals.h"

namespace vcl::qt {

namespace {

// Where the compositor may take the dialog out of view unseen, a cover could stay up
// over a screen that looks frozen: the dialog runs without one.
bool HeldSafely() {
  static const bool safe = !InWaylandSession() || !HidesWindowsUnseen(WaylandGlobals());
  return safe;
}

std::unique_ptr<ScreenCover::Backend> MakeBackend() {
  // The offscreen platform answers as X11 too, without a connection.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 && x11->connection() && QGuiApplication::platformName() == QLatin1String("xcb"))
    return MakeX11Cover();
  return MakeWidgetCover();
}

}  // namespace

ScreenCover::ScreenCover() = default;
ScreenCover::~ScreenCover() = default;

void ScreenCover::Show(const std::string& title) {
  title_ = title;
  visible_ = true;
  if (!HeldSafely()) return;
  if (!backend_) backend_ = MakeBackend();
  if (!keep_in_view_)
    keep_in_view_ = std::make_unique<KeepInView>([this](bool lost) {
      if (lost)
        Suspend();
      else
        Resume();
    });
  if (!suspended_) backend_->Show(title);
  keep_in_view_->Start();
}

void ScreenCover::Hide() {
  if (keep_in_view_) keep_in_view_->Stop();
  if (backend_) backend_->Hide();
  visible_ = false;
  suspended_ = false;
}

void ScreenCover::Suspend() {
  suspended_ = true;
  if (backend_) backend_->Hide();
}

void ScreenCover::Resume() {
  suspended_ = false;
  if (visible_ && backend_) backend_->Show(title_);
}

}  // namespace vcl::qt
