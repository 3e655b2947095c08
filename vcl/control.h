#pragma once
// Controls: geometry, visibility, enabled flag, caption, font and the events every
// control can raise. State lives here; each change is pushed to the native peer.

#include <memory>
#include <string>
#include <vector>

#include "vcl/component.h"
#include "vcl/graphics.h"
#include "vcl/input.h"
#include "vcl/peer.h"

namespace vcl {

class TForm;
class TWinControl;

class TControl : public TComponent {
 public:
  // A control is owned by the form it stands on and lies inside its parent.
  TControl(TWinControl* parent, ControlKind kind);
  ~TControl() override;

  ControlKind Kind() const { return kind_; }
  TWinControl* Parent() const { return parent_; }
  // The form the control stands on (the form itself for a form).
  TForm* Form() const;

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width; }
  int Height() const { return bounds_.Height; }
  TRect BoundsRect() const { return bounds_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents up to a visible form.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and so are all its parents.
  bool EffectivelyEnabled() const;

  // Stored exactly as set; "&" marks the mnemonic, "&&" stands for one "&".
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  // The caption as displayed, without mnemonic marks.
  std::string DisplayCaption() const;
  // The upper-case mnemonic letter, or 0.
  char Mnemonic() const;

  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // Raises OnClick as a user's click does (buttons set the form's modal result first).
  virtual void Click();
  void DblClick();

  virtual bool IsWinControl() const { return false; }

  // For backends: the native object, created when the form first needs it.
  Peer* NativePeer() const { return peer_.get(); }
  void CreatePeers();

 protected:
  // For forms, which have an owner and no parent.
  TControl(TComponent* owner, ControlKind kind);
  void Changed(Aspect aspect);
  virtual void FontChanged() { Changed(Aspect::Font); }
  // A label with AutoSize recomputes its size when its caption or font changes.
  virtual void AdjustSize() {}

 private:
  ControlKind kind_;
  TWinControl* parent_;
  TRect bounds_{};
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  TFont font_;
  std::unique_ptr<Peer> peer_;

  friend class TForm;  // moves the focus between its controls
  friend void input::Moved(TForm&, int, int);
  friend void input::TextEdited(TWinControl&, std::string);
};

// A control that can hold the focus and other controls.
class TWinControl : public TControl {
 public:
  TWinControl(TWinControl* parent, ControlKind kind);
  ~TWinControl() override;

  bool IsWinControl() const override { return true; }
  const std::vector<TControl*>& Controls() const { return controls_; }

  int TabOrder() const { return tab_order_; }
  void SetTabOrder(int order) { tab_order_ = order; }
  bool TabStop() const { return tab_stop_; }
  void SetTabStop(bool stop) { tab_stop_ = stop; }

  // Showing, enabled, and a tab stop.
  bool CanFocus() const;
  // Throws EInvalidOperation when the control cannot take the focus, as the
  // classic library does ("Cannot focus a disabled or invisible window").
  void SetFocus();
  bool Focused() const;

  // The top-most showing child at a point in this control's client coordinates.
  TControl* ControlAt(int x, int y) const;
  // Children that can hold the focus, in tab order, depth first.
  std::vector<TWinControl*> TabList() const;

 protected:
  TWinControl(TComponent* owner, ControlKind kind);

 private:
  friend class TControl;
  std::vector<TControl*> controls_;  // creation order: later ones lie above
  int tab_order_ = -1;
  bool tab_stop_ = false;
};

}  // namespace vcl
