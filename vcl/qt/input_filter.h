#pragma once
// Application-wide: every key pressed on our windows goes to the layer first,
// and focus moved by the mouse is reported.

#include <QObject>

namespace vcl::qt {

class InputFilter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vcl::qt
