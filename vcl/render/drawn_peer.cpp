#include "vcl/render/drawn_peer.h"

#include "vcl/control.h"
#include "vcl/form.h"
#include "vcl/render/drawn_window.h"

namespace vcl::render {

namespace {
// The control's place in its form's client coordinates.
TRect InForm(const TControl& control) {
  TRect rect = control.BoundsRect();
  for (const TWinControl* parent = control.Parent(); parent && parent->Kind() != ControlKind::Form;
       parent = parent->Parent()) {
    rect.Left += parent->Left();
    rect.Top += parent->Top();
  }
  return rect;
}
}  // namespace

DrawnPeer::DrawnPeer(TControl& control) : control_(control) {}

void DrawnPeer::Sync(Aspect aspect) {
  const TRect was = painted_;
  painted_ = InForm(control_);
  const TForm* form = control_.Form();
  if (DrawnWindow* window = form ? DrawnWindow::Of(*form) : nullptr)
    window->ControlChanged(control_, aspect, was);
}

std::unique_ptr<Peer> MakeDrawnPeer(TControl& control) {
  return std::make_unique<DrawnPeer>(control);
}

}  // namespace vcl::render
