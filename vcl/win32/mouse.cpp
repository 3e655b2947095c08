#include "vcl/win32/mouse.h"

#include "vcl/form.h"
#include "vcl/win32/native.h"
#include "vcl/win32/peer.h"

namespace vcl::win32 {

namespace {

// The control a window stands for: a combo box's edit or a radio item stands for
// the control around it.
TControl* ControlOf(HWND window) {
  for (; window; window = GetParent(window))
    if (WindowPeer* peer = PeerOf(window)) return &peer->Control();
  return nullptr;
}

}  // namespace

bool PressMissesItsControl(const MSG& message) {
  // Only presses: a release goes to the window that captured the press.
  if (message.message != WM_LBUTTONDOWN && message.message != WM_LBUTTONDBLCLK) return false;
  TControl* control = ControlOf(message.hwnd);
  TForm* form = control ? control->Form() : nullptr;
  if (!form || control == form) return false;
  POINT at = message.pt;
  ScreenToClient(NativeWindow(*form), &at);
  TControl* shown = form->ControlAt(at.x, at.y);
  // Labels and images are painted by their parent, beneath every window.
  if (shown && !shown->IsWinControl()) shown = shown->Parent();
  for (TControl* c = shown; c; c = c->Parent())
    if (c == control) return false;
  return shown != nullptr;
}

}  // namespace vcl::win32
