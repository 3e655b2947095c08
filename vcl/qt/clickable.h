#pragma once
// Mouse input of the controls that draw themselves: a press and release on the
// control is a click; the second press of a double-click is the double-click,
// and its release is no further click.

#include <QMouseEvent>
#include <QWidget>

#include "vcl/control.h"
#include "vcl/input.h"

namespace vcl::qt {

template <class Base = QWidget>
class Clickable : public Base {
 public:
  Clickable(TControl& control, QWidget* parent) : Base(parent), control_(control) {}
  TControl& Control() const { return control_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const bool click =
        pressed_ && !second_press_ && this->rect().contains(event->position().toPoint());
    pressed_ = second_press_ = false;
    if (click) input::Click(control_);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    pressed_ = second_press_ = true;
    input::DoubleClick(control_);
  }

 private:
  TControl& control_;
  bool pressed_ = false;
  bool second_press_ = false;
};

}  // namespace vcl::qt
