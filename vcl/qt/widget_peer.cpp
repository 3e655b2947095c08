/*
 * Carries a control's state over to its Qt widget and finds the way back from a widget to its
 * control. Adopt must run first: it stores the widget and tags it with the control, and until then
 * Sync does nothing. Sync then picks the step for the changed aspect, leaving to SyncOwn what it
 * does not handle itself. ControlOf reads the tag that Adopt wrote.
 */
#include "vcl/qt/widget_peer.h"

#include "vcl/form.h"
#include "vcl/qt/look.h"
#include "vcl/qt/native.h"
#include "vcl/qt/peers.h"

namespace vcl::qt {

namespace {
constexpr char kControlProperty[] = "vclControl";
}

WidgetPeer::~WidgetPeer() {
  // The QPointer turns null if Qt already destroyed the widget along with its parent, so it is not
  // deleted twice.
  delete widget_.data();
}

void WidgetPeer::Adopt(QWidget* widget) {
  widget_ = widget;
  widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(&control_)));
  widget->setObjectName(QString::fromStdString(control_.Name()));
}

QWidget* WidgetPeer::ParentContainer() const {
  const TControl* parent = control_.Parent();
  return parent ? PeerOf(*parent)->Container() : nullptr;
}

void WidgetPeer::Sync(Aspect aspect) {
  if (!widget_) return;
  switch (aspect) {
    case Aspect::Bounds:
      SyncBounds();
      break;
    case Aspect::Visible:
      SyncVisible();
      break;
    case Aspect::Enabled:
      widget_->setEnabled(control_.Enabled());
      break;
    case Aspect::Font:
      SyncFont();
      break;
    case Aspect::Focus:
      SyncFocus();
      break;
    default:
      SyncOwn(aspect);
      break;
  }
}

void WidgetPeer::SyncBounds() {
  widget_->setGeometry(control_.Left(), control_.Top(), control_.Width(), control_.Height());
}

void WidgetPeer::SyncVisible() {
  widget_->setVisible(control_.Visible());
}

void WidgetPeer::SyncFont() {
  widget_->setFont(ToQFont(control_.Font()));
  QPalette palette = widget_->palette();
  const QColor color = ToQColor(control_.Font().Color());
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    // The Disabled group is left alone, so a disabled widget keeps its greyed text.
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
  }
  widget_->setPalette(palette);
}

void WidgetPeer::SyncFocus() {
  if (QWidget* target = FocusTarget()) target->setFocus(Qt::OtherFocusReason);
  if (TForm* form = control_.Form()) ShowDefaultButton(*form);
}

TControl* ControlOf(const QWidget* widget) {
  // Inner parts of a compound widget carry no tag, so the search climbs to the nearest tagged
  // ancestor.
  for (; widget; widget = widget->parentWidget()) {
    const QVariant tag = widget->property(kControlProperty);
    if (tag.isValid()) return static_cast<TControl*>(tag.value<void*>());
  }
  return nullptr;
}

WidgetPeer* PeerOf(const TControl& control) {
  return static_cast<WidgetPeer*>(control.NativePeer());
}

QWidget* NativeWidget(const TControl& control) {
  WidgetPeer* peer = PeerOf(control);
  return peer ? peer->Widget() : nullptr;
}

}  // namespace vcl::qt
