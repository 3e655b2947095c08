#pragma once
// The standard controls the forms are built from.

#include <string>
#include <vector>

#include "vcl/control.h"

namespace vcl {

class TLabel : public TControl {
 public:
  explicit TLabel(TWinControl* parent);
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool auto_size);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool wrap);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // A transparent label paints only its text over its parent.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

 protected:
  void AdjustSize() override;

 private:
  bool auto_size_ = true;
  bool word_wrap_ = false;
  TAlignment alignment_ = taLeftJustify;
  bool transparent_ = false;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TWinControl* parent, ControlKind kind = ControlKind::Button);
  // Enter presses the default button unless another button has the focus.
  bool Default() const { return default_; }
  void SetDefault(bool is_default);
  // Escape presses the cancel button.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool is_cancel) { cancel_ = is_cancel; }
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult result) { modal_result_ = result; }
  void Click() override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modal_result_ = mrNone;
};

// A button with a glyph; the help kind draws a question mark left of the caption.
class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TWinControl* parent);
  TBitBtnKind BitBtnKind() const { return bit_btn_kind_; }
  void SetKind(TBitBtnKind kind);

 private:
  TBitBtnKind bit_btn_kind_ = bkCustom;
};

class TImage : public TControl {
 public:
  explicit TImage(TWinControl* parent);
  const TPicture& Picture() const { return picture_; }
  void SetPicture(TPicture picture);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

 private:
  TPicture picture_;
  bool stretch_ = false;
};

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* parent);
  TBevelCut BevelInner() const { return bevel_inner_; }
  TBevelCut BevelOuter() const { return bevel_outer_; }
  int BevelWidth() const { return bevel_width_; }
  void SetBevels(TBevelCut inner, TBevelCut outer, int width);

 private:
  TBevelCut bevel_inner_ = bvNone;
  TBevelCut bevel_outer_ = bvRaised;
  int bevel_width_ = 1;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TWinControl* parent);
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TWinControl* parent, ControlKind kind = ControlKind::Edit);
  const std::string& Text() const { return Caption(); }
  void SetText(std::string text) { SetCaption(std::move(text)); }
};

// An editable drop-down list. Enter is never taken by it and never adds an item.
class TComboBox : public TEdit {
 public:
  explicit TComboBox(TWinControl* parent);
  int ItemHeight() const { return item_height_; }
  void SetItemHeight(int height) { item_height_ = height; }

 private:
  int item_height_ = 13;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TWinControl* parent);
  TCheckBoxState State() const { return state_; }
  bool Checked() const { return state_ == cbChecked; }
  void SetState(TCheckBoxState state);
  void Click() override;  // a click toggles the box

 private:
  TCheckBoxState state_ = cbUnchecked;
};

// A group box of radio buttons in one column; disabling it disables its items.
class TRadioGroup : public TWinControl {
 public:
  explicit TRadioGroup(TWinControl* parent);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  // The item whose mnemonic is this upper-case letter, or -1.
  int ItemWithMnemonic(char letter) const;
  // Where an item's radio button goes inside the group: one column under the
  // caption, the items sharing the height evenly, the spare pixels half above.
  TRect ItemBounds(int index, int caption_height) const;

 private:
  friend void input::ItemChosen(TRadioGroup&, int);
  std::vector<std::string> items_;
  int item_index_ = -1;
};

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TWinControl* parent);
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetRange(int min, int max);
  // Kept within Min..Max.
  void SetPosition(int position);

 private:
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace vcl
