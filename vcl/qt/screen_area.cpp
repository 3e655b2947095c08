#include "vcl/qt/screen_area.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vcl::qt {

namespace {

// The size of the X screen the display names, or an empty one.
QSize X11ScreenSize() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return {};
  xcb_connection_t* connection = x11->connection();
  char* host = nullptr;
  int display = 0, number = 0;
  if (xcb_parse_display(nullptr, &host, &display, &number)) std::free(host);
  auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; roots.rem > 1 && number > 0; --number) xcb_screen_next(&roots);
  const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> root{
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, roots.data->root), nullptr),
      &std::free};
  return root ? QSize(root->width, root->height) : QSize();
}

}  // namespace

// The primary monitor. With every output off Qt knows no monitor and reports an
// empty screen, on which a centred window would hang off the top left corner: the
// whole X screen stands in for it.
QRect PrimaryScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect monitor = screen ? screen->geometry() : QRect();
  if (!monitor.isEmpty()) return monitor;
  const QSize whole = X11ScreenSize();
  if (whole.isEmpty()) return monitor;
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  return {0, 0, qRound(whole.width() / ratio), qRound(whole.height() / ratio)};
}

TDesktop CurrentDesktop() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  std::vector<TRect> monitors;
  const QRect first = PrimaryScreenArea();
  if (!first.isEmpty()) monitors.push_back(ToTRect(first));
  // Only the monitors of the X screen the windows are on.
  for (const QScreen* screen : primary ? primary->virtualSiblings() : QList<QScreen*>())
    if (screen != primary && !screen->geometry().isEmpty())
      monitors.push_back(ToTRect(screen->geometry()));
  return TDesktop(std::move(monitors));
}

TRect ToTRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace vcl::qt
