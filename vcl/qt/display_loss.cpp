// Qt notices a lost X connection wherever it next talks to the server and says so in its
// own words, often after other complaints (a paint that found no shared memory). Any
// message it logs once the connection is broken ends the program instead, with one line.

#include "vcl/qt/display_loss.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace vcl::qt {

namespace {

xcb_connection_t* display = nullptr;
QtMessageHandler passed_on = nullptr;

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (xcb_connection_has_error(display) != 0) {
    std::fputs("jestro: the display went away\n", stderr);
    // No destructors: they would only talk to the dead connection and complain again.
    std::_Exit(1);
  }
  if (passed_on) {
    passed_on(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
  }
}

}  // namespace

DisplayLoss::DisplayLoss() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  display = x11->connection();
  passed_on = qInstallMessageHandler(OnQtMessage);
  installed_ = true;
}

DisplayLoss::~DisplayLoss() {
  if (!installed_) return;
  qInstallMessageHandler(passed_on);
  display = nullptr;
}

}  // namespace vcl::qt
