/*
 * Holds the state common to controls and passes changes to the native peer. A setter stores the
 * value and calls Changed, which does nothing until CreatePeers has made the peer. Caption and
 * font changes also run AdjustSize, and visibility or enabled changes make the form recheck its
 * focus. Children sit in the parent's list but are owned by the form.
 */
#include "vcl/control.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/mnemonic.h"

namespace vcl {

namespace {
TComponent* FormOf(TWinControl* parent) {
  return parent ? static_cast<TComponent*>(parent->Form()) : nullptr;
}
}  // namespace

TControl::TControl(TWinControl* parent, ControlKind kind)
    : TComponent(FormOf(parent)), kind_(kind), parent_(parent) {
  if (parent_) {
    parent_->controls_.push_back(this);
    // Taken before the handler below is set, so it starts no AdjustSize on a half-built control.
    font_ = parent_->Font();
  }
  font_.OnChange([this] {
    FontChanged();
    AdjustSize();
  });
}

TControl::TControl(TComponent* owner, ControlKind kind)
    : TComponent(owner), kind_(kind), parent_(nullptr) {
  font_.OnChange([this] {
    FontChanged();
    AdjustSize();
  });
}

TControl::~TControl() {
  // The form destroys its components newest first, so a child made after its parent leaves the
  // list while the parent still exists.
  if (parent_) std::erase(parent_->controls_, this);
}

TForm* TControl::Form() const {
  const TControl* control = this;
  while (control->parent_) control = control->parent_;
  // A tree whose top is not a form gives null; the kind is tested before the cast.
  return control->kind_ == ControlKind::Form ? static_cast<TForm*>(const_cast<TControl*>(control))
                                             : nullptr;
}

void TControl::SetLeft(int left) {
  SetBounds(left, bounds_.Top, bounds_.Width, bounds_.Height);
}
void TControl::SetTop(int top) {
  SetBounds(bounds_.Left, top, bounds_.Width, bounds_.Height);
}
void TControl::SetWidth(int width) {
  SetBounds(bounds_.Left, bounds_.Top, width, bounds_.Height);
}
void TControl::SetHeight(int height) {
  SetBounds(bounds_.Left, bounds_.Top, bounds_.Width, height);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect bounds{left, top, width, height};
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Changed(Aspect::Bounds);
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed(Aspect::Visible);
  // Hiding a parent can also hide the focused control inside it. TForm::SetVisible looks after a
  // form's own focus.
  if (TForm* form = Form(); form && form != this) form->KeepFocusValid();
}

bool TControl::Showing() const {
  return visible_ && (parent_ == nullptr || parent_->Showing());
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed(Aspect::Enabled);
  if (TForm* form = Form(); form && form != this) form->KeepFocusValid();
}

bool TControl::EffectivelyEnabled() const {
  return enabled_ && (parent_ == nullptr || parent_->EffectivelyEnabled());
}

void TControl::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Changed(Aspect::Caption);
  AdjustSize();
}

std::string TControl::DisplayCaption() const {
  return WithoutMnemonicMarks(caption_);
}

char TControl::Mnemonic() const {
  return MnemonicOf(caption_);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

namespace {
// The order in which a new native object takes the whole state of its control:
// frame and fonts before the text they measure, the place before the showing.
constexpr Aspect kInitialAspects[] = {Aspect::Style,  Aspect::Font,    Aspect::Caption,
                                      Aspect::Items,  Aspect::Value,   Aspect::Picture,
                                      Aspect::Bounds, Aspect::Enabled, Aspect::Visible};
}  // namespace

void TControl::CreatePeers() {
  // The children are visited even when this peer exists, so a control added since the last call
  // gets its peer too.
  if (!peer_) {
    peer_ = Application->Platform().CreatePeer(*this);
    for (Aspect aspect : kInitialAspects) peer_->Sync(aspect);
  }
  if (!IsWinControl()) return;
  for (TControl* child : static_cast<TWinControl*>(this)->Controls()) child->CreatePeers();
}

void TControl::Changed(Aspect aspect) {
  // Without a peer the call is lost. CreatePeers later catches up on the aspects in
  // kInitialAspects, but Focus, Raise, Center, Modal and DefaultLook must be sent once the peer
  // exists.
  if (peer_) peer_->Sync(aspect);
}

}  // namespace vcl
