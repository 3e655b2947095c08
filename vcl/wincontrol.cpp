#include <algorithm>

#include "vcl/control.h"
#include "vcl/exceptions.h"
#include "vcl/form.h"

namespace vcl {

TWinControl::TWinControl(TWinControl* parent, ControlKind kind) : TControl(parent, kind) {}
TWinControl::TWinControl(TComponent* owner, ControlKind kind) : TControl(owner, kind) {}

// Children go before this control's own parts are gone.
TWinControl::~TWinControl() {
  DestroyComponents();
}

bool TWinControl::CanFocus() const {
  return tab_stop_ && Showing() && EffectivelyEnabled();
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(SCannotFocus);
  Form()->SetActiveControl(this);
}

bool TWinControl::Focused() const {
  const TForm* form = Form();
  return form && form->ActiveControl() == this;
}

TControl* TWinControl::ControlAt(int x, int y) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* child = *it;
    if (!child->Visible() || !child->BoundsRect().Contains(x, y)) continue;
    if (child->IsWinControl()) {
      if (TControl* inner =
              static_cast<TWinControl*>(child)->ControlAt(x - child->Left(), y - child->Top()))
        return inner;
    }
    return child;
  }
  return nullptr;
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> children;
  for (TControl* child : controls_)
    if (child->IsWinControl()) children.push_back(static_cast<TWinControl*>(child));
  std::stable_sort(children.begin(), children.end(),
                   [](TWinControl* a, TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  std::vector<TWinControl*> list;
  for (TWinControl* child : children) {
    if (child->TabStop()) list.push_back(child);
    for (TWinControl* inner : child->TabList()) list.push_back(inner);
  }
  return list;
}

}  // namespace vcl
