#pragma once
// The native objects: one window per windowed control, drawn by its parent for
// labels and images.

#include <memory>

#include "vcl/control.h"
#include "vcl/peer.h"
#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

class ControlPeer : public Peer {
 public:
  explicit ControlPeer(TControl& control) : control_(control) {}
  TControl& Control() const { return control_; }
  // Makes the native side; the layer then syncs every aspect.
  virtual void Build() {}

 private:
  TControl& control_;
};

// A label or an image: its parent window paints it.
class GraphicPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  void Sync(Aspect aspect) override;

 private:
  RECT painted_{};
};

class WindowPeer : public ControlPeer {
 public:
  using ControlPeer::ControlPeer;
  ~WindowPeer() override;

  void Build() override;
  void Sync(Aspect aspect) override;
  HWND Window() const { return window_; }
  // The window that takes the keyboard focus for the control.
  virtual HWND FocusTarget() const { return window_; }

  // A notification (WM_COMMAND) or owner drawing sent to the parent for this window.
  virtual void Command(WORD /*code*/, HWND /*from*/) {}
  virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}

 protected:
  virtual HWND Create() = 0;
  // The parent's window, where a child window belongs.
  HWND ParentWindow() const;
  virtual void SyncBounds();
  virtual void SyncVisible();
  virtual void SyncEnabled();
  virtual void SyncFocus();
  virtual void SyncFont();
  // Caption, Style, Value, Items, Picture and the form-only aspects.
  virtual void SyncOwn(Aspect) {}

 private:
  HWND window_ = nullptr;
};

std::unique_ptr<ControlPeer> MakePeer(TControl& control);
WindowPeer* PeerOf(HWND window);
WindowPeer* PeerOf(const TControl& control);
// Tags a native window with its peer.
void Attach(HWND window, WindowPeer* peer);

// Standard control windows, created hidden inside the parent.
HWND CreateChild(const char* window_class, DWORD style, DWORD ex_style, HWND parent);

// Draws the button the form says looks default as such, and the others plain.
void ShowDefaultButton(const TForm& form);
bool LooksDefault(const TControl& button);

// The kinds made in their own units.
std::unique_ptr<WindowPeer> MakeFormPeer(TControl& form);
std::unique_ptr<WindowPeer> MakeBoxPeer(TControl& box);  // panel, group box
std::unique_ptr<WindowPeer> MakeRadioGroupPeer(TControl& group);
std::unique_ptr<WindowPeer> MakeButtonPeer(TControl& button);
std::unique_ptr<WindowPeer> MakeBitBtnPeer(TControl& button);
std::unique_ptr<WindowPeer> MakeEditPeer(TControl& edit);
std::unique_ptr<WindowPeer> MakeComboBoxPeer(TControl& combo);
std::unique_ptr<WindowPeer> MakeCheckBoxPeer(TControl& box);
std::unique_ptr<WindowPeer> MakeProgressBarPeer(TControl& bar);

}  // namespace vcl::win32
