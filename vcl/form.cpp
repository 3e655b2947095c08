/*
 * Runs a form's life: showing, closing, the modal loop, the focus and the keyboard. SetVisible
 * builds the peers, runs OnShow and then places the focus; ShowModal wraps that in an event loop
 * of its own, which ends when modal_result_ is set and OnClose agrees, or on Terminate. Moving the
 * focus goes through SetActiveControl, which also updates the button that looks default. KeyDown
 * turns keys into such calls and returns whether the key was used.
 */
#include "vcl/form.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/controls.h"
#include "vcl/exceptions.h"

namespace vcl {

TForm::TForm(TComponent* owner) : TWinControl(owner, ControlKind::Form) {
  // Controls start visible, but a form stays hidden until it is shown.
  TControl::SetVisible(false);
}

TForm::~TForm() {
  // The controls remove themselves from their parent's list as they go, and this form's list would
  // be gone by the time the TComponent destructor ran.
  DestroyComponents();
}

void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  border_style_ = style;
  Changed(Aspect::Style);
}

void TForm::SetFormStyle(TFormStyle style) {
  form_style_ = style;
  Changed(Aspect::Style);
}

void TForm::SetWindowState(TWindowState state) {
  window_state_ = state;
  Changed(Aspect::Style);
}

void TForm::SetColor(TColor color) {
  brush_.color_ = color;
  Changed(Aspect::Style);
}

void TForm::SetBrushStyle(TBrushStyle style) {
  brush_.style_ = style;
  Changed(Aspect::Style);
}

void TForm::SetVisible(bool visible) {
  if (visible == Visible()) return;
  if (!visible) {
    TControl::SetVisible(false);
    return;
  }
  // The peers come first, because Changed(Aspect::Center) below is lost without one.
  CreatePeers();
  if (!shown_before_) {
    shown_before_ = true;
    if (position_ == poScreenCenter) Changed(Aspect::Center);
  }
  // OnShow runs before the window reaches the screen.
  Application->Guard([this] {
    if (OnShow) OnShow(this);
  });
  TControl::SetVisible(true);
  Application->Activated(this);
  // The focus is sent only now that the form is visible. A form shown again returns to the control
  // it had.
  if (active_control_ && active_control_->CanFocus())
    SetActiveControl(active_control_);
  else
    FocusFirstControl();
}

void TForm::Show() {
  SetVisible(true);
  // A screen cover keeps its own place in the stacking order.
  if (!IsScreenCover()) Changed(Aspect::Raise);
}

void TForm::Activate() {
  Application->Activated(this);
  Changed(Aspect::Raise);
}

void TForm::Close() {
  if (modal_) {
    // Only recorded here, so OnClose runs once, from CloseModal.
    modal_result_ = mrCancel;  // the modal loop asks OnClose
    return;
  }
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (this == Application->MainForm())
    Application->Terminate();
  else
    Hide();
}

TModalResult TForm::ShowModal() {
  if (Visible() || !Enabled()) throw EInvalidOperation(SCannotShowModal);
  modal_result_ = mrNone;
  // The window that was active gets the focus back when the modal show ends.
  TForm* const before = Application->ActiveForm();
  modal_ = true;
  Application->modal_stack_.push_back(this);
  // Runs on every way out of ShowModal, exceptions included. The earlier window is activated last,
  // when this form is hidden and off the modal stack.
  struct EndModal {
    TForm* form;
    TForm* before;
    ~EndModal() {
      form->Hide();
      form->modal_ = false;
      std::erase(Application->modal_stack_, form);
      form->Changed(Aspect::Modal);
      if (before && before->Showing()) before->Activate();
    }
  } end_modal{this, before};
  CreatePeers();
  // Sent after CreatePeers, or it would be lost, and before Show, so the peer hears of it before
  // the form appears.
  Changed(Aspect::Modal);
  Show();
  for (;;) {
    // Terminate ends each nested modal loop this way, without asking OnClose.
    if (Application->Terminated()) {
      modal_result_ = mrCancel;
      break;
    }
    if (modal_result_ != mrNone) {
      // When OnClose answers caNone, CloseModal resets the result to mrNone and the loop goes on.
      CloseModal();
      if (modal_result_ != mrNone) break;
    }
    Application->Platform().ProcessEvents();
  }
  return modal_result_;
}

void TForm::CloseModal() {
  TCloseAction action = caHide;
  // If the handler throws before choosing an action, caHide stands and the form closes.
  Application->Guard([&] {
    if (OnClose) OnClose(this, action);
  });
  if (action == caNone) modal_result_ = mrNone;
}

namespace {
bool IsButton(const TWinControl* control) {
  return control &&
         (control->Kind() == ControlKind::Button || control->Kind() == ControlKind::BitBtn);
}
bool TakesText(const TWinControl* control) {
  return control &&
         (control->Kind() == ControlKind::Edit || control->Kind() == ControlKind::ComboBox);
}
// The first button in tab order that has `role` and can be pressed now.
template <typename Controls>
TButton* PressableWith(const Controls& controls, bool (TButton::*role)() const) {
  for (TWinControl* control : controls) {
    if (!IsButton(control)) continue;
    auto* button = static_cast<TButton*>(control);
    if ((button->*role)() && button->Showing() && button->EffectivelyEnabled()) return button;
  }
  return nullptr;
}

}  // namespace

TButton* TForm::DefaultButton() const {
  return PressableWith(TabList(), &TButton::Default);
}

TButton* TForm::CancelButton() const {
  return PressableWith(TabList(), &TButton::Cancel);
}

// Both the default look and the Enter key use this, so they agree on the button. A focused button
// comes before the one marked Default.
TButton* TForm::ButtonThatLooksDefault() const {
  if (IsButton(active_control_)) return static_cast<TButton*>(active_control_);
  return DefaultButton();
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

bool TForm::AcceptsInput() const {
  const TForm* modal = Application->ModalForm();
  // With modal forms nested, only the innermost takes input.
  return Showing() && (modal == nullptr || modal == this);
}

void TForm::SetActiveControl(TWinControl* control) {
  // Not checked here: the callers in this class test CanFocus first.
  active_control_ = control;
  if (control) control->Changed(Aspect::Focus);
  UpdateDefaultLook();
}

void TForm::UpdateDefaultLook() {
  TButton* now = ButtonThatLooksDefault();
  if (now == looks_default_) return;
  TButton* before = looks_default_;
  looks_default_ = now;
  // The one before may be gone with its parent: only a button still on the form is told.
  const std::vector<TWinControl*> list = TabList();
  if (before && std::find(list.begin(), list.end(), before) != list.end())
    before->Changed(Aspect::DefaultLook);
  if (now) now->Changed(Aspect::DefaultLook);
}

void TForm::FocusFirstControl() {
  for (TWinControl* control : TabList()) {
    if (control->CanFocus()) {
      SetActiveControl(control);
      return;
    }
  }
  active_control_ = nullptr;
  UpdateDefaultLook();
}

void TForm::KeepFocusValid() {
  // Done even if the focus stays, since the change may have hit the default button.
  UpdateDefaultLook();
  if (!Showing() || active_control_ == nullptr || active_control_->CanFocus()) return;
  // The focus moves on to the next control that can take it, as native dialogs do.
  const std::vector<TWinControl*> list = TabList();
  auto it = std::find(list.begin(), list.end(), active_control_);
  for (std::size_t step = 1; it != list.end() && step <= list.size(); ++step) {
    // In a list of four with the focus at 2, this tries 3, 0, 1 and at last 2 itself.
    TWinControl* next = list[(std::size_t(it - list.begin()) + step) % list.size()];
    if (next->CanFocus()) {
      SetActiveControl(next);
      return;
    }
  }
  active_control_ = nullptr;
  UpdateDefaultLook();
}

void TForm::SelectNext(bool forward) {
  std::vector<TWinControl*> list = TabList();
  // The active control stays in even if it can no longer take the focus, to mark the place to move
  // from.
  std::erase_if(list, [this](TWinControl* c) { return c != active_control_ && !c->CanFocus(); });
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), active_control_);
  // With nothing active, forward starts at the last entry and wraps to 0, while backward starts at
  // 0 and wraps to the last.
  std::size_t index =
      it == list.end() ? (forward ? list.size() - 1 : 0) : std::size_t(it - list.begin());
  index = forward ? (index + 1) % list.size() : (index + list.size() - 1) % list.size();
  if (list[index]->CanFocus()) SetActiveControl(list[index]);
}

bool TForm::PressMnemonic(char letter) {
  for (TWinControl* control : TabList()) {
    if (!control->Showing() || !control->EffectivelyEnabled()) continue;
    if (control->Kind() == ControlKind::RadioGroup) {
      auto* group = static_cast<TRadioGroup*>(control);
      const int item = group->ItemWithMnemonic(letter);
      if (item < 0) continue;
      group->SetItemIndex(item);
      group->SetFocus();
      return true;
    }
    if (control->Mnemonic() != letter) continue;
    switch (control->Kind()) {
      case ControlKind::Button:
      case ControlKind::BitBtn:
        control->Click();
        return true;
      case ControlKind::CheckBox:
        control->SetFocus();
        control->Click();
        return true;
      // Other kinds do not act on a mnemonic, so the search goes on.
      default:
        break;
    }
  }
  return false;
}

bool TForm::KeyDown(int key, TShiftState shift) {
  if (key == VK_F4 && shift.Alt) {
    Close();
    return true;
  }
  if (key == VK_TAB && !shift.Alt && !shift.Ctrl) {
    SelectNext(!shift.Shift);
    return true;
  }
  if (key == VK_RETURN) {
    if (TButton* button = ButtonThatLooksDefault()) button->Click();
    // Reported as used even with no button to press.
    return true;
  }
  if (key == VK_ESCAPE) {
    if (TButton* button = CancelButton()) button->Click();
    return true;
  }
  if (key == VK_SPACE && !shift.Alt) {
    if (!IsButton(active_control_) &&
        !(active_control_ && active_control_->Kind() == ControlKind::CheckBox))
      return false;
    active_control_->Click();
    return true;
  }
  // Plain letters work as mnemonics unless the focus is in an edit or combo box, where S is text
  // and Alt+S the mnemonic. With Alt the key counts as used even without a match.
  if (IsMnemonicKey(key) && !shift.Ctrl && (shift.Alt || !TakesText(active_control_)))
    return PressMnemonic(char(key)) || shift.Alt;
  return false;
}

}  // namespace vcl
