/*
 * Supplies flags and attributes for a see-through window that takes no focus.
 */
#include "vcl/qt/cover.h"

namespace vcl::qt {

Qt::WindowFlags CoverFlags(Qt::WindowFlags flags) {
  // Window types share bits, so the old one goes before Tool is added.
  flags &= ~Qt::WindowType_Mask;
  return flags | Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
}

void SetCoverAttributes(QWidget& window, bool cover) {
  window.setAttribute(Qt::WA_TranslucentBackground, cover);
  window.setAttribute(Qt::WA_NoSystemBackground, cover);
  window.setAttribute(Qt::WA_ShowWithoutActivating, cover);
  // Clearing turns the fill on, whatever it was before.
  window.setAutoFillBackground(!cover);
}

}  // namespace vcl::qt
