#pragma once
// The base of every native object: one widget that mirrors one control.

#include <QPointer>
#include <QWidget>

#include "vcl/control.h"
#include "vcl/peer.h"

namespace vcl::qt {

class WidgetPeer : public Peer {
 public:
  explicit WidgetPeer(TControl& control) : control_(control) {}
  ~WidgetPeer() override;

  void Sync(Aspect aspect) override;

  TControl& Control() const { return control_; }
  QWidget* Widget() const { return widget_; }
  // Where the control's children go.
  virtual QWidget* Container() const { return widget_; }
  // The widget that takes the keyboard focus for the control.
  virtual QWidget* FocusTarget() const { return widget_; }

 protected:
  // Takes the widget, places it in the parent's container and tags it with the control.
  void Adopt(QWidget* widget);
  // The parent's container, where this control's widget belongs.
  QWidget* ParentContainer() const;
  virtual void SyncBounds();
  virtual void SyncVisible();
  virtual void SyncFont();
  virtual void SyncFocus();
  // Caption, Style, Value, Items, Picture and the form-only aspects.
  virtual void SyncOwn(Aspect) {}

 private:
  TControl& control_;
  QPointer<QWidget> widget_;
};

// The control a widget (or a part of it, like a combo box's line edit) stands for.
TControl* ControlOf(const QWidget* widget);
WidgetPeer* PeerOf(const TControl& control);

}  // namespace vcl::qt
