// The standard controls: push buttons, the help button, edit and combo boxes,
// check boxes and the progress bar.

#include "vcl/controls.h"

#include <string>

#include "vcl/input.h"
#include "vcl/win32/look.h"
#include "vcl/win32/window_peer.h"

namespace vcl::win32 {

namespace {

std::string TextOf(HWND window) {
  // One more than the length, as GetWindowTextA writes a terminating zero. It returns the count
  // copied without that zero, and the resize cuts the string to it: for "abc" the room is 4 and
  // the result 3.
  std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
  return text;
}

class ButtonPeer : public WindowPeer {
 public:
  using WindowPeer::WindowPeer;
  // The button's WM_COMMAND goes to its parent, whose ContainerPeer::Handle passes it on here.
  void Command(WORD code, HWND) override {
    if (code == BN_CLICKED) input::Click(Control());
  }

 protected:
  HWND Create() override {
    return CreateChild("BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, ParentWindow());
  }
  void SyncOwn(Aspect aspect) override {
    if (aspect == Aspect::Style) ShowDefaultButton(*Control().Form());
  }
};

// Drawn by us: the classic button face with the help kind's glyph left of the caption.
class BitBtnPeer : public ButtonPeer {
 public:
  using ButtonPeer::ButtonPeer;

  void DrawItem(const DRAWITEMSTRUCT& item) override {
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pushed = item.itemState & ODS_SELECTED;
    const bool enabled = !(item.itemState & ODS_DISABLED);
    if (LooksDefault(Control())) {
      // The frame takes the outermost pixel, and the face shrinks by one on each side to stay
      // inside it.
      FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      InflateRect(&face, -1, -1);
    }
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    HGDIOBJ old = SelectObject(dc, ToFont(Control().Font()));
    const std::string& caption = Control().Caption();
    RECT text{0, 0, 0, 0};
    // DT_CALCRECT only measures: the rectangle starts at the origin, so right and bottom become
    // the caption's width and height.
    DrawTextA(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
    const int glyph_width = Scaled(kHelpGlyphWidth);
    const int spacing = Scaled(4);
    const int width = glyph_width + spacing + text.right;
    const int shift = pushed ? 1 : 0;
    // Glyph, gap and caption are centred as one block. In a button from 0 to 100 with a 16-pixel
    // glyph, a gap of 4 and a 40-pixel caption, the block is 60 wide and starts at 20, the caption
    // at 40; pushed, both move one pixel right and down.
    const int left = (item.rcItem.left + item.rcItem.right - width) / 2 + shift;
    const int middle = (item.rcItem.top + item.rcItem.bottom) / 2 + shift;
    if (static_cast<const TBitBtn&>(Control()).BitBtnKind() == bkHelp)
      DrawHelpGlyph(dc, left, middle - Scaled(kHelpGlyphHeight) / 2, enabled);
    OffsetRect(&text, left + glyph_width + spacing, middle - text.bottom / 2);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE);
    SelectObject(dc, old);

    // DrawFocusRect inverts pixels, so a second call on the same place would wipe the first. The
    // face has just been painted afresh, which keeps the two from meeting.
    if (item.itemState & ODS_FOCUS) {
      RECT focus = face;
      InflateRect(&focus, -3, -3);
      DrawFocusRect(dc, &focus);
    }
  }

 protected:
  HWND Create() override {
    // BS_OWNERDRAW makes Windows send WM_DRAWITEM to the parent, from where it reaches DrawItem.
    return CreateChild("BUTTON", BS_OWNERDRAW | WS_TABSTOP, 0, ParentWindow());
  }
  void SyncOwn(Aspect aspect) override {
    ButtonPeer::SyncOwn(aspect);
    InvalidateRect(Window(), nullptr, FALSE);
  }
};

class EditPeer : public WindowPeer {
 public:
  using WindowPeer::WindowPeer;
  void Command(WORD code, HWND) override {
    // Windows sends this also when the program sets the text, not just for typing.
    if (code == EN_CHANGE)
      input::TextEdited(static_cast<TWinControl&>(Control()), TextOf(Window()));
  }

 protected:
  HWND Create() override {
    return CreateChild("EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, ParentWindow());
  }
};

// An editable drop-down list; the window's height includes the dropped list.
class ComboBoxPeer : public WindowPeer {
 public:
  using WindowPeer::WindowPeer;
  void Command(WORD code, HWND) override {
    // The window text of a combo box is that of its edit part, so TextOf serves here too.
    if (code == CBN_EDITCHANGE)
      input::TextEdited(static_cast<TWinControl&>(Control()), TextOf(Window()));
  }

 protected:
  HWND Create() override {
    return CreateChild("COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0,
                       ParentWindow());
  }
  void SyncBounds() override {
    // In unscaled units, like the control's height: a combo 21 high asks for 141, which is then
    // scaled. The closed box takes its own height from the font.
    constexpr int kListHeight = 120;
    const TControl& combo = Control();
    SetWindowPos(Window(), nullptr, Scaled(combo.Left()), Scaled(combo.Top()),
                 Scaled(combo.Width()), Scaled(combo.Height() + kListHeight),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

// The layer toggles the box on a click; the native box only shows the state.
class CheckBoxPeer : public WindowPeer {
 public:
  using WindowPeer::WindowPeer;
  void Command(WORD code, HWND) override {
    if (code == BN_CLICKED) input::Click(Control());
  }

 protected:
  HWND Create() override {
    // BS_AUTOCHECKBOX would toggle by itself and could then disagree with Checked(); this style
    // waits for the BM_SETCHECK from SyncOwn.
    return CreateChild("BUTTON", BS_CHECKBOX | WS_TABSTOP, 0, ParentWindow());
  }
  void SyncOwn(Aspect aspect) override {
    if (aspect != Aspect::Value) return;
    SendMessageA(Window(), BM_SETCHECK,
                 static_cast<const TCheckBox&>(Control()).Checked() ? BST_CHECKED : BST_UNCHECKED,
                 0);
  }
};

class ProgressBarPeer : public WindowPeer {
 public:
  using WindowPeer::WindowPeer;

 protected:
  HWND Create() override { return CreateChild(PROGRESS_CLASSA, 0, 0, ParentWindow()); }
  void SyncOwn(Aspect aspect) override {
    if (aspect != Aspect::Value) return;
    const auto& bar = static_cast<const TProgressBar&>(Control());
    // The range goes first because the control clamps a position to the range it has: going from
    // 0..100 to 0..500 with position 300, the other order would stop at 100.
    SendMessageA(Window(), PBM_SETRANGE32, WPARAM(bar.Min()), LPARAM(bar.Max()));
    SendMessageA(Window(), PBM_SETPOS, WPARAM(bar.Position()), 0);
  }
};

}  // namespace

std::unique_ptr<WindowPeer> MakeButtonPeer(TControl& button) {
  return std::make_unique<ButtonPeer>(button);
}
// The peer casts its control to TBitBtn when drawing, so no other kind may be passed.
std::unique_ptr<WindowPeer> MakeBitBtnPeer(TControl& button) {
  return std::make_unique<BitBtnPeer>(button);
}
std::unique_ptr<WindowPeer> MakeEditPeer(TControl& edit) {
  return std::make_unique<EditPeer>(edit);
}
std::unique_ptr<WindowPeer> MakeComboBoxPeer(TControl& combo) {
  return std::make_unique<ComboBoxPeer>(combo);
}
std::unique_ptr<WindowPeer> MakeCheckBoxPeer(TControl& box) {
  return std::make_unique<CheckBoxPeer>(box);
}
// SyncOwn reads Min, Max and Position through a cast, so the control has to be a TProgressBar.
std::unique_ptr<WindowPeer> MakeProgressBarPeer(TControl& bar) {
  return std::make_unique<ProgressBarPeer>(bar);
}

}  // namespace vcl::win32
