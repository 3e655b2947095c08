#include "vcl/win32/mouse.h"

namespace vcl::win32 {

bool PressMissesItsControl(const MSG& message) {
  // Only presses: a release goes to the window that captured the press.
  if (message.message != WM_LBUTTONDOWN && message.message != WM_LBUTTONDBLCLK) return false;
  // Where the press landed, in the window it was delivered to, then up the parents:
  // only offsets between a window and its parent, never the form's place on the
  // screen, which a window manager may report late.
  POINT at{short(LOWORD(message.lParam)), short(HIWORD(message.lParam))};
  HWND window = message.hwnd;
  while (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) {
    const HWND parent = GetParent(window);
    if (!parent) break;
    MapWindowPoints(window, parent, &at, 1);
    // The sibling that really lies on top there, disabled or not.
    const HWND top = ChildWindowFromPointEx(parent, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (top && top != window && top != parent) return true;
    window = parent;
  }
  return false;
}

}  // namespace vcl::win32
