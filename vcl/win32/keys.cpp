#include "vcl/win32/keys.h"

#include "vcl/form.h"
#include "vcl/input.h"
#include "vcl/win32/radio.h"
#include "vcl/win32/window_peer.h"

namespace vcl::win32 {

namespace {

// An Alt combination we used up: the Alt release that follows must not open the
// window menu, as it would after Alt pressed alone.
bool alt_combination_used = false;

int ArrowStep(WPARAM key) {
  if (key == VK_UP || key == VK_LEFT) return -1;
  if (key == VK_DOWN || key == VK_RIGHT) return 1;
  return 0;
}

TForm* FormOf(HWND window) {
  WindowPeer* peer = PeerOf(GetAncestor(window, GA_ROOT));
  if (!peer || peer->Control().Kind() != ControlKind::Form) return nullptr;
  return static_cast<TForm*>(&peer->Control());
}

}  // namespace

bool DeliverKey(const MSG& message) {
  if (message.message == WM_SYSKEYUP && message.wParam == VK_MENU && alt_combination_used) {
    alt_combination_used = false;
    return true;
  }
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (message.wParam == VK_MENU) alt_combination_used = false;
  TForm* form = FormOf(message.hwnd);
  if (!form) return false;  // a message box, for one
  if (const int step = ArrowStep(message.wParam); step != 0) {
    auto* group = dynamic_cast<RadioPeer*>(PeerOf(GetParent(message.hwnd)));
    return group && form->AcceptsInput() && group->Step(message.hwnd, step);
  }
  const TShiftState shift{GetKeyState(VK_SHIFT) < 0, (message.lParam & (1 << 29)) != 0,
                          GetKeyState(VK_CONTROL) < 0};
  const bool used = input::Key(*form, int(message.wParam), shift);
  if (used && shift.Alt) alt_combination_used = true;
  return used;
}

void ReportFocus() {
  static HWND last = nullptr;
  const HWND focus = GetFocus();
  if (focus == last) return;
  last = focus;
  // A combo box's edit or a radio item stands for the control around it.
  for (HWND window = focus; window; window = GetParent(window)) {
    WindowPeer* peer = PeerOf(window);
    if (!peer) continue;
    TControl& control = peer->Control();
    if (control.Kind() == ControlKind::Form) return;
    input::Focused(static_cast<TWinControl&>(control));
    ShowDefaultButton(*control.Form());
    return;
  }
}

}  // namespace vcl::win32
