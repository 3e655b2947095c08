#pragma once
// Value types shared by every part of the window layer.

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a form's handler to an event: Bind(this, &TFrmMain::Button1Click).
template <class Form>
TNotifyEvent Bind(Form* form, void (Form::*handler)(TObject*)) {
  return [form, handler](TObject* sender) { (form->*handler)(sender); };
}

// 0x00BBGGRR, or a system colour (high bit set, index in the low byte).
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clSystemColor = 0x80000000;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clWindow = clSystemColor | 5;

// The classic desktop palette that system colours resolve to.
TColor ColorToRGB(TColor color);
inline int RedOf(TColor c) {
  return int(ColorToRGB(c) & 0xFF);
}
inline int GreenOf(TColor c) {
  return int((ColorToRGB(c) >> 8) & 0xFF);
}
inline int BlueOf(TColor c) {
  return int((ColorToRGB(c) >> 16) & 0xFF);
}

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };
enum class TCloseAction { caNone, caHide };
using enum TCloseAction;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;
enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
using enum TFormBorderStyle;
enum class TFormStyle { fsNormal, fsStayOnTop };
using enum TFormStyle;
enum class TWindowState { wsNormal, wsMaximized };
using enum TWindowState;
enum class TPosition { poDesigned, poScreenCenter };
using enum TPosition;
enum class TBrushStyle { bsSolid, bsClear };
enum class TBevelCut { bvNone, bvLowered, bvRaised };
using enum TBevelCut;
enum class TCheckBoxState { cbUnchecked, cbChecked };
using enum TCheckBoxState;
enum class TBitBtnKind { bkCustom, bkHelp };
using enum TBitBtnKind;

struct TFontStyles {
  bool Bold = false;
  bool Italic = false;
  bool operator==(const TFontStyles&) const = default;
};
inline constexpr TFontStyles fsBoldItalic{true, true};

// Keys as the layer sees them; letters and digits are their upper-case ASCII codes.
enum TKey : int {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  // Editing and moving keys, which only the native (or drawn) control handles.
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_F4 = 0x73,
};

// The letters and digits, whose codes are their upper-case characters.
constexpr bool IsMnemonicKey(int key) {
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}
// The keys the layer decides on; every other key is the native control's.
constexpr bool IsLayerKey(int key) {
  return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE || key == VK_F4 ||
         IsMnemonicKey(key);
}

struct TShiftState {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
};
inline constexpr TShiftState ssNone{};
inline constexpr TShiftState ssAlt{false, true, false};
inline constexpr TShiftState ssShift{true, false, false};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool Contains(int x, int y) const {
    return x >= Left && y >= Top && x < Left + Width && y < Top + Height;
  }
  bool operator==(const TRect&) const = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TSize&) const = default;
};

}  // namespace vcl
