#include "vcl/qt/screen_cover.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

#include "vcl/qt/keep_in_view.h"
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
  if (!keep_in_view_)
    keep_in_view_ = std::make_unique<KeepInView>([this](bool lost) {
      if (lost)
        Suspend();
      else
        Resume();
    });
  title_ = title;
  visible_ = true;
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
  if (visible_) backend_->Show(title_);
}

}  // namespace vcl::qt
