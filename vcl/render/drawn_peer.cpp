/*
 * Turns a change in a control into a repaint: Sync records the control's new place and hands its
 * form's window, if there is one, the control and its previous place.
 */
#include "vcl/render/drawn_peer.h"

#include "vcl/control.h"
#include "vcl/form.h"
#include "vcl/render/drawn_window.h"
#include "vcl/render/paint.h"

namespace vcl::render {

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
