#include "vcl/qt/modal_return.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/qt/widget_peer.h"

namespace vcl::qt {

namespace {

// The window of another form than the modal one's, while a modal one is shown.
QWidget* BlockedWindow(xcb_window_t id) {
  const QWindow* modal = QGuiApplication::modalWindow();
  if (!modal) return nullptr;
  for (QWindow* window : QGuiApplication::topLevelWindows())
    if (window != modal && window->isVisible() && window->handle() && window->winId() == id)
      return QWidget::find(WId(id));
  return nullptr;
}

// The X window a press or a gained focus arrived at; none for the focus moves a
// grab makes (a window manager's menu or Alt+Tab coming and going).
xcb_window_t Target(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7f) {
    case XCB_BUTTON_PRESS:
      return reinterpret_cast<const xcb_button_press_event_t&>(event).event;
    case XCB_FOCUS_IN: {
      const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
      const bool moved =
          focus.mode == XCB_NOTIFY_MODE_NORMAL || focus.mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
      return moved && focus.detail != XCB_NOTIFY_DETAIL_POINTER ? focus.event : XCB_NONE;
    }
    default:
      return XCB_NONE;
  }
}

}  // namespace

ModalReturn::ModalReturn() {
  QCoreApplication::instance()->installNativeEventFilter(this);
}

ModalReturn::~ModalReturn() {
  QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool ModalReturn::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const xcb_window_t target = Target(*static_cast<const xcb_generic_event_t*>(message));
  QWidget* window = target ? BlockedWindow(target) : nullptr;
  TControl* control = window ? ControlOf(window) : nullptr;
  if (!control || control->Kind() != ControlKind::Form) return false;
  // Once Qt has seen the event: the modal window is raised after it, not before.
  QTimer::singleShot(0, window, [window = QPointer<QWidget>(window)] {
    if (!window) return;
    if (TControl* form = ControlOf(window); form && form->Kind() == ControlKind::Form)
      input::BlockedFormActivated(static_cast<TForm&>(*form));
  });
  return false;
}

}  // namespace vcl::qt
