#include "vcl/win32/hide_later.h"

#include <algorithm>
#include <vector>

#include "vcl/application.h"
#include "vcl/control.h"
#include "vcl/form.h"
#include "vcl/win32/native.h"
#include "vcl/win32/window_peer.h"

namespace vcl::win32 {

namespace {

struct Waiting {
  HWND window;
  bool cover;
};
// In the order the layer hid them.
std::vector<Waiting> waiting;
// A loop that never runs dry (a stream of input, a timer due again and again) must
// not keep a window on the screen: this long at most after the last show or hide.
constexpr DWORD kLongestWaitMs = 250;
DWORD last_change = 0;

bool IsPress(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace

void HideLater(HWND window, bool cover) {
  KeepShown(window);
  waiting.push_back({window, cover});
}

void KeepShown(HWND window) {
  last_change = GetTickCount();
  std::erase_if(waiting, [window](const Waiting& one) { return one.window == window; });
}

bool HidesPending() {
  return !waiting.empty();
}

bool HideDue() {
  return !waiting.empty() && GetTickCount() - last_change >= kLongestWaitMs;
}

bool HidingLater(HWND window) {
  return std::any_of(waiting.begin(), waiting.end(),
                     [window](const Waiting& one) { return one.window == window; });
}

void HideNext() {
  if (waiting.empty()) return;
  auto next =
      std::find_if(waiting.begin(), waiting.end(), [](const Waiting& one) { return one.cover; });
  if (next == waiting.end()) next = waiting.begin();
  const HWND window = next->window;
  waiting.erase(next);
  ShowWindow(window, SW_HIDE);
  // Hiding the active window hands the activation on, maybe to the cover, which a
  // window manager then raises over the dialog: the form in front takes it back.
  const TForm* front =
      Application->ModalForm() ? Application->ModalForm() : Application->ActiveForm();
  const HWND in_front = front ? NativeWindow(*front) : nullptr;
  if (in_front && in_front != window && IsWindowVisible(in_front) &&
      GetForegroundWindow() != in_front) {
    SetWindowPos(in_front, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(in_front);
  }
}

bool ForAHiddenForm(const MSG& message) {
  if (!IsPress(message.message) || !message.hwnd) return false;
  const WindowPeer* peer = PeerOf(GetAncestor(message.hwnd, GA_ROOT));
  return peer && peer->Control().Kind() == ControlKind::Form && !peer->Control().Visible();
}

}  // namespace vcl::win32
