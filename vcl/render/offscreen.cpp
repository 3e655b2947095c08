/*
 * Hosts a DrawnWindow in memory and keeps its requests in plain fields; controls other than forms
 * get a drawn peer.
 */
#include "vcl/render/offscreen.h"

#include "vcl/form.h"
#include "vcl/render/drawn_peer.h"

namespace vcl::render {

// window_ is declared last, so those fields are already initialised when its constructor receives
// *this.
OffscreenFormPeer::OffscreenFormPeer(TForm& form, int scale, bool draws_frame)
    : window_(form, *this, scale, draws_frame) {}

void OffscreenFormPeer::Sync(Aspect aspect) {
  window_.FormChanged(aspect);
}

std::unique_ptr<Peer> MakeOffscreenPeer(TControl& control, int scale, bool draws_frame) {
  if (control.Kind() == ControlKind::Form)
    return std::make_unique<OffscreenFormPeer>(static_cast<TForm&>(control), scale, draws_frame);
  return MakeDrawnPeer(control);
}

}  // namespace vcl::render
