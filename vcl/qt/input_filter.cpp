#include "vcl/qt/input_filter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/qt/widget_peer.h"

namespace vcl::qt {

namespace {

TForm* FormOf(const QWidget& widget) {
  TControl* control = ControlOf(widget.window());
  return control && control->Kind() == ControlKind::Form ? static_cast<TForm*>(control) : nullptr;
}

// The virtual-key code of a Qt key, or 0 for one the layer has no code for.
int KeyCode(const QKeyEvent& event) {
  const int key = event.key();
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Space:
      return VK_SPACE;
    case Qt::Key_F4:
      return VK_F4;
    default:
      break;
  }
  // Letters and digits share their codes.
  return IsMnemonicKey(key) ? key : 0;
}

TShiftState ShiftOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  return {mods.testFlag(Qt::ShiftModifier) || event.key() == Qt::Key_Backtab,
          mods.testFlag(Qt::AltModifier), mods.testFlag(Qt::ControlModifier)};
}

bool KeyPressed(QWidget& widget, const QKeyEvent& event) {
  TForm* form = FormOf(widget);
  if (!form) return false;
  // A press the focus widget ignored travels up its parents: it was handled already.
  QWidget* window = widget.window();
  QWidget* receiver = window->focusWidget() ? window->focusWidget() : window;
  if (&widget != receiver) return false;
  return input::Key(*form, KeyCode(event), ShiftOf(event));
}

void FocusedByMouse(QWidget& widget) {
  TControl* control = ControlOf(&widget);
  if (control && control->IsWinControl() && control->Kind() != ControlKind::Form)
    input::Focused(static_cast<TWinControl&>(*control));
}

}  // namespace

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto& widget = static_cast<QWidget&>(*watched);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed on our windows, so no shortcut of Qt's own fires: the layer handles mnemonics.
      if (!FormOf(widget)) return false;
      event->accept();
      return true;
    case QEvent::KeyPress:
      return KeyPressed(widget, static_cast<QKeyEvent&>(*event));
    case QEvent::FocusIn:
      if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
        FocusedByMouse(widget);
      return false;
    default:
      return false;
  }
}

}  // namespace vcl::qt
