#pragma once
// The native object of every control that is not a form on a backend that draws its
// windows itself: the control lives only in its form's pixels.

#include <memory>

#include "vcl/peer.h"
#include "vcl/types.h"

namespace vcl {
class TControl;
}

namespace vcl::render {

class DrawnPeer : public Peer {
 public:
  explicit DrawnPeer(TControl& control);
  // Repaints the control in its form's window, where it was and where it is now.
  void Sync(Aspect aspect) override;

 private:
  TControl& control_;
  TRect painted_{};  // where it was last drawn, in its form's client coordinates
};

// For Platform::CreatePeer: a drawn peer for every control but a form.
std::unique_ptr<Peer> MakeDrawnPeer(TControl& control);

}  // namespace vcl::render
