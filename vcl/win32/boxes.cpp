// Panels, group boxes and radio groups: containers with a frame of their own.

#include <algorithm>
#include <string>
#include <vector>

#include "vcl/controls.h"
#include "vcl/input.h"
#include "vcl/win32/container.h"
#include "vcl/win32/look.h"
#include "vcl/win32/radio.h"

namespace vcl::win32 {

namespace {

class BoxPeer : public ContainerPeer {
 public:
  using ContainerPeer::ContainerPeer;

 protected:
  HWND Create() override {
    return CreateChild(kContainerClass, WS_CLIPCHILDREN, 0, ParentWindow());
  }

  void SyncEnabled() override {
    ContainerPeer::SyncEnabled();
    // The frame is our own painting, so Windows does not redraw it for a new state. No erase is
    // asked for, as the paint fills the whole background itself.
    InvalidateRect(Window(), nullptr, FALSE);
  }

  // Runs between the background fill and the labels and images, which therefore lie above the
  // frame.
  void PaintFrame(HDC dc, RECT client) override {
    if (Control().Kind() == ControlKind::Panel) {
      const auto& panel = static_cast<const TPanel&>(Control());
      DrawBevel(dc, client, panel.BevelOuter(), panel.BevelWidth());
      DrawBevel(dc, client, panel.BevelInner(), panel.BevelWidth());
    } else {
      DrawGroupFrame(dc, client, Control(), Face());
    }
  }
};

// One radio button per item, in one column under the caption.
class RadioGroupPeer : public RadioPeer {
 public:
  explicit RadioGroupPeer(TControl& group)
      : RadioPeer(group), group_(static_cast<TRadioGroup&>(group)) {}

  // With a negative ItemIndex, nothing being chosen, the first button takes the focus; without
  // items the group's own window does.
  HWND FocusTarget() const override {
    if (buttons_.empty()) return Window();
    return buttons_[std::size_t(std::max(0, group_.ItemIndex()))];
  }

  bool Step(HWND from, int delta) override {
    const auto it = std::find(buttons_.begin(), buttons_.end(), from);
    if (it == buttons_.end()) return false;
    const int count = int(buttons_.size());
    // Adding count keeps the remainder from going negative: with three items, one step back from
    // the first gives (0 - 1 + 3) % 3 = 2, the last, and one forward from the last gives (2 + 1 +
    // 3) % 3 = 0.
    const int next = (int(it - buttons_.begin()) + delta + count) % count;
    input::ItemChosen(group_, next);
    SyncOwn(Aspect::Value);
    SetFocus(buttons_[std::size_t(next)]);
    return true;
  }

  // A BS_RADIOBUTTON button does not check itself, so the choice goes to the group first and the
  // marks are then set from its ItemIndex.
  void Command(WORD code, HWND from) override {
    if (code != BN_CLICKED) return;
    const auto it = std::find(buttons_.begin(), buttons_.end(), from);
    if (it == buttons_.end()) return;
    input::ItemChosen(group_, int(it - buttons_.begin()));
    SyncOwn(Aspect::Value);
  }

 protected:
  HWND Create() override {
    return CreateChild(kContainerClass, WS_CLIPCHILDREN, 0, ParentWindow());
  }

  void SyncBounds() override {
    RadioPeer::SyncBounds();
    Arrange();
  }

  void SyncEnabled() override {
    RadioPeer::SyncEnabled();
    // Disabling the group disables its items.
    for (HWND button : buttons_) EnableWindow(button, group_.Enabled());
    InvalidateRect(Window(), nullptr, FALSE);
  }

  void SyncFont() override {
    for (HWND button : buttons_)
      SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(ToFont(group_.Font())), TRUE);
    // The place of the rows follows from the font's height, so a new font moves the buttons as
    // well.
    Arrange();
    InvalidateRect(Window(), nullptr, FALSE);
  }

  void SyncOwn(Aspect aspect) override {
    if (aspect == Aspect::Items) {
      for (HWND button : buttons_) DestroyWindow(button);
      buttons_.clear();
      for (const std::string& item : group_.Items()) {
        HWND button = CreateChild("BUTTON", BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE, 0, Window());
        SetWindowTextA(button, item.c_str());
        buttons_.push_back(button);
      }
      // Fresh buttons are enabled, unmarked and in the system font; these three calls bring them
      // in line with the group, and SyncFont also places them. The recursion ends in the Value
      // branch.
      SyncFont();
      SyncEnabled();
      SyncOwn(Aspect::Value);
    } else if (aspect == Aspect::Value) {
      // Every button is set, which also takes the mark off the one chosen before.
      for (std::size_t i = 0; i < buttons_.size(); ++i)
        SendMessageA(buttons_[i], BM_SETCHECK,
                     int(i) == group_.ItemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
    } else {
      RadioPeer::SyncOwn(aspect);
    }
  }

  void PaintFrame(HDC dc, RECT client) override { DrawGroupFrame(dc, client, group_, Face()); }

 private:
  void Arrange() {
    if (buttons_.empty()) return;
    HDC dc = GetDC(Window());
    HGDIOBJ old = SelectObject(dc, ToFont(group_.Font()));
    TEXTMETRICA metrics;
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(Window(), dc);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
      // Text is measured in pixels while ItemBounds works in unscaled units, so the height is
      // divided by the scale and the result scaled up again. At scale 2 a font 32 pixels high goes
      // in as 16.
      const TRect item = group_.ItemBounds(int(i), metrics.tmHeight / Scale());
      SetWindowPos(buttons_[i], nullptr, Scaled(item.Left), Scaled(item.Top), Scaled(item.Width),
                   Scaled(item.Height), SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  TRadioGroup& group_;
  std::vector<HWND> buttons_;
};

}  // namespace

std::unique_ptr<WindowPeer> MakeBoxPeer(TControl& box) {
  return std::make_unique<BoxPeer>(box);
}

std::unique_ptr<WindowPeer> MakeRadioGroupPeer(TControl& group) {
  return std::make_unique<RadioGroupPeer>(group);
}

}  // namespace vcl::win32
