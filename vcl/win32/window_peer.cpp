#include "vcl/win32/window_peer.h"

#include "vcl/controls.h"
#include "vcl/form.h"
#include "vcl/win32/look.h"
#include "vcl/win32/native.h"

namespace vcl::win32 {

namespace {
constexpr char kPeerProperty[] = "JestroPeer";

void ForEachControl(const TWinControl& parent, void (*visit)(TControl&)) {
  for (TControl* child : parent.Controls()) {
    visit(*child);
    if (child->IsWinControl()) ForEachControl(static_cast<TWinControl&>(*child), visit);
  }
}
}  // namespace

void Attach(HWND window, WindowPeer* peer) {
  SetPropA(window, kPeerProperty, peer);
}

WindowPeer* PeerOf(HWND window) {
  return window ? static_cast<WindowPeer*>(GetPropA(window, kPeerProperty)) : nullptr;
}

WindowPeer* PeerOf(const TControl& control) {
  return dynamic_cast<WindowPeer*>(control.NativePeer());
}

HWND NativeWindow(const TControl& control) {
  const WindowPeer* peer = PeerOf(control);
  return peer ? peer->Window() : nullptr;
}

HWND CreateChild(const char* window_class, DWORD style, DWORD ex_style, HWND parent) {
  static UINT_PTR next_id = 100;
  const HWND window = CreateWindowExA(
      ex_style, window_class, "", style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(next_id++), GetModuleHandleA(nullptr), nullptr);
  // A control made later lies over the earlier ones, as the layer has it; Windows
  // puts a new child beneath its siblings.
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return window;
}

void GraphicPeer::Sync(Aspect) {
  const TControl& control = Control();
  const HWND parent = NativeWindow(*control.Parent());
  InvalidateRect(parent, &painted_, FALSE);
  painted_ = {};
  if (control.Visible())
    painted_ = {Scaled(control.Left()), Scaled(control.Top()),
                Scaled(control.Left() + control.Width()), Scaled(control.Top() + control.Height())};
  InvalidateRect(parent, &painted_, FALSE);
}

WindowPeer::~WindowPeer() {
  if (!window_) return;
  RemovePropA(window_, kPeerProperty);
  DestroyWindow(window_);
}

HWND WindowPeer::ParentWindow() const {
  const TControl* parent = Control().Parent();
  return parent ? NativeWindow(*parent) : ApplicationWindow();
}

void WindowPeer::Build() {
  window_ = Create();
  Attach(window_, this);
}

void WindowPeer::Sync(Aspect aspect) {
  if (!window_) return;
  switch (aspect) {
    case Aspect::Bounds:
      SyncBounds();
      break;
    case Aspect::Visible:
      SyncVisible();
      break;
    case Aspect::Enabled:
      SyncEnabled();
      break;
    case Aspect::Font:
      SyncFont();
      break;
    case Aspect::Focus:
      SyncFocus();
      break;
    case Aspect::Caption:
      SetWindowTextA(window_, Control().Caption().c_str());
      break;
    default:
      SyncOwn(aspect);
      break;
  }
}

void WindowPeer::SyncBounds() {
  const TControl& control = Control();
  SetWindowPos(window_, nullptr, Scaled(control.Left()), Scaled(control.Top()),
               Scaled(control.Width()), Scaled(control.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowPeer::SyncVisible() {
  ShowWindow(window_, Control().Visible() ? SW_SHOWNA : SW_HIDE);
}

void WindowPeer::SyncEnabled() {
  EnableWindow(window_, Control().Enabled());
  // Disabling the focused control may leave the form without a focus, and so
  // without a button that looks default.
  if (TForm* form = Control().Form()) ShowDefaultButton(*form);
}

void WindowPeer::SyncFont() {
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(ToFont(Control().Font())), TRUE);
}

void WindowPeer::SyncFocus() {
  TForm* form = Control().Form();
  // Focusing a window of an inactive form would activate it: the form takes the
  // focus over when it is activated.
  if (form && NativeWindow(*form) == GetActiveWindow()) SetFocus(FocusTarget());
  if (form) ShowDefaultButton(*form);
}

bool LooksDefault(const TControl& button) {
  const TForm* form = button.Form();
  return form && form->ButtonThatLooksDefault() == &button;
}

void ShowDefaultButton(const TForm& form) {
  ForEachControl(form, [](TControl& control) {
    const HWND window = NativeWindow(control);
    if (!window) return;
    if (control.Kind() == ControlKind::Button)
      SendMessageA(window, BM_SETSTYLE, LooksDefault(control) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                   TRUE);
    else if (control.Kind() == ControlKind::BitBtn)
      InvalidateRect(window, nullptr, FALSE);
  });
}

std::unique_ptr<ControlPeer> MakePeer(TControl& control) {
  switch (control.Kind()) {
    case ControlKind::Form:
      return MakeFormPeer(control);
    case ControlKind::Label:
    case ControlKind::Image:
      return std::make_unique<GraphicPeer>(control);
    case ControlKind::Button:
      return MakeButtonPeer(control);
    case ControlKind::BitBtn:
      return MakeBitBtnPeer(control);
    case ControlKind::Panel:
    case ControlKind::GroupBox:
      return MakeBoxPeer(control);
    case ControlKind::Edit:
      return MakeEditPeer(control);
    case ControlKind::ComboBox:
      return MakeComboBoxPeer(control);
    case ControlKind::CheckBox:
      return MakeCheckBoxPeer(control);
    case ControlKind::RadioGroup:
      return MakeRadioGroupPeer(control);
    case ControlKind::ProgressBar:
      return MakeProgressBarPeer(control);
  }
  return nullptr;
}

}  // namespace vcl::win32
