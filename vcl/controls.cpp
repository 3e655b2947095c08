/*
 * Implements the standard controls as state plus notification: a setter stores its value and tells
 * the peer which aspect changed, often skipping a value that is the same. Click overrides do their
 * own work first and then call the base, which raises OnClick. Controls meant to be reached by Tab
 * set their tab stop in the constructor.
 */
#include "vcl/controls.h"

#include <algorithm>

#include "vcl/application.h"
#include "vcl/form.h"
#include "vcl/mnemonic.h"

namespace vcl {

TLabel::TLabel(TWinControl* parent) : TControl(parent, ControlKind::Label) {}

void TLabel::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  AdjustSize();
}

void TLabel::SetWordWrap(bool wrap) {
  if (wrap == word_wrap_) return;
  word_wrap_ = wrap;
  Changed(Aspect::Style);
}

void TLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed(Aspect::Style);
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  Changed(Aspect::Style);
}

void TLabel::AdjustSize() {
  if (!auto_size_) return;
  // Measuring goes through the global Application, which must exist before an AutoSize label
  // changes its caption or font.
  const TSize extent = Application->Platform().TextExtent(Font(), DisplayCaption());
  // A wrapping label keeps its width; a single line takes the text's width.
  SetBounds(Left(), Top(), word_wrap_ ? Width() : extent.Width, extent.Height);
}

TButton::TButton(TWinControl* parent, ControlKind kind) : TWinControl(parent, kind) {
  SetTabStop(true);
}

void TButton::SetDefault(bool is_default) {
  if (is_default == default_) return;
  default_ = is_default;
  Changed(Aspect::Style);
  // The form works out again which button Enter would press.
  if (TForm* form = Form()) form->UpdateDefaultLook();
}

void TButton::Click() {
  // Set before OnClick runs, so a handler can put it back to mrNone and keep the dialog open.
  if (modal_result_ != mrNone) Form()->SetModalResult(modal_result_);
  TWinControl::Click();
}

TBitBtn::TBitBtn(TWinControl* parent) : TButton(parent, ControlKind::BitBtn) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
  if (kind == bit_btn_kind_) return;
  bit_btn_kind_ = kind;
  Changed(Aspect::Picture);
}

TImage::TImage(TWinControl* parent) : TControl(parent, ControlKind::Image) {}

void TImage::SetPicture(TPicture picture) {
  picture_ = std::move(picture);
  Changed(Aspect::Picture);
}

void TImage::SetStretch(bool stretch) {
  if (stretch == stretch_) return;
  stretch_ = stretch;
  Changed(Aspect::Picture);
}

TPanel::TPanel(TWinControl* parent) : TWinControl(parent, ControlKind::Panel) {}

void TPanel::SetBevels(TBevelCut inner, TBevelCut outer, int width) {
  bevel_inner_ = inner;
  bevel_outer_ = outer;
  bevel_width_ = width;
  Changed(Aspect::Style);
}

TGroupBox::TGroupBox(TWinControl* parent) : TWinControl(parent, ControlKind::GroupBox) {}

TEdit::TEdit(TWinControl* parent, ControlKind kind) : TWinControl(parent, kind) {
  SetTabStop(true);
}

TComboBox::TComboBox(TWinControl* parent) : TEdit(parent, ControlKind::ComboBox) {}

TCheckBox::TCheckBox(TWinControl* parent) : TWinControl(parent, ControlKind::CheckBox) {
  SetTabStop(true);
}

void TCheckBox::SetState(TCheckBoxState state) {
  if (state == state_) return;
  state_ = state;
  Changed(Aspect::Value);
}

void TCheckBox::Click() {
  // Toggled first, so the handler sees the new state. Any state but checked becomes checked.
  SetState(Checked() ? cbUnchecked : cbChecked);
  TWinControl::Click();
}

TRadioGroup::TRadioGroup(TWinControl* parent) : TWinControl(parent, ControlKind::RadioGroup) {
  SetTabStop(true);
}

void TRadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // A choice that still fits is kept by position; index 3 with three new items falls to -1, no
  // choice.
  if (item_index_ >= int(items_.size())) item_index_ = -1;
  Changed(Aspect::Items);
}

void TRadioGroup::SetItemIndex(int index) {
  // An index out of range clears the choice instead of failing.
  if (index < -1 || index >= int(items_.size())) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  Changed(Aspect::Value);
}

int TRadioGroup::ItemWithMnemonic(char letter) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (MnemonicOf(items_[i]) == letter) return int(i);
  return -1;
}

// With Height 105, a caption of 13 and 4 items, room is 87 and each is 21. The 3 spare pixels put
// top at 14 + 1 = 15, so item 2 starts at 15 + 42 = 57.
TRect TRadioGroup::ItemBounds(int index, int caption_height) const {
  // An empty list counts as one item, which keeps the divisions below from dividing by zero.
  const int count = std::max(1, int(items_.size()));
  const int room = Height() - caption_height - 5;
  const int each = std::max(1, room / count);
  const int top = caption_height + 1 + (room % count) / 2;
  return {8, top + index * each, std::max(1, Width() - 16), each};
}

TProgressBar::TProgressBar(TWinControl* parent) : TWinControl(parent, ControlKind::ProgressBar) {}

void TProgressBar::SetRange(int min, int max) {
  min_ = min;
  max_ = max;
  // std::clamp needs min no greater than max, which the caller must ensure. A position of 80
  // becomes 50 when the range shrinks to 0..50.
  position_ = std::clamp(position_, min_, max_);
  Changed(Aspect::Value);
}

void TProgressBar::SetPosition(int position) {
  position = std::clamp(position, min_, max_);
  if (position == position_) return;
  position_ = position;
  Changed(Aspect::Value);
}

}  // namespace vcl
