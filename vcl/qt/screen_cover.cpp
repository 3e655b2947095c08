#include "vcl/qt/screen_cover.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

#include "vcl/qt/screen_cover_backend.h"

namespace vcl::qt {

namespace {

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
  if (!backend_) backend_ = MakeBackend();
  backend_->Show(title);
  visible_ = true;
}

void ScreenCover::Hide() {
  if (backend_) backend_->Hide();
  visible_ = false;
}

}  // namespace vcl::qt
