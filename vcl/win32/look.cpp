#include "vcl/win32/look.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace vcl::win32 {

int Scale() {
  static const int scale = [] {
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi >= 192 ? 2 : 1;
  }();
  return scale;
}

COLORREF ToColorRef(TColor color) {
  if (color & clSystemColor) return GetSysColor(int(color & 0xFF));
  return COLORREF(color);
}

namespace {

constexpr char kClassicFace[] = "MS Sans Serif";
constexpr char kSerifFace[] = "Times New Roman";

bool Installed(const std::string& face) {
  LOGFONTA wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(
      dc, &wanted,
      [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found_flag) -> int {
        *reinterpret_cast<bool*>(found_flag) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

// The face asked for, or where the classic bitmap face is missing, the one that
// took its place on every Windows since; with neither, the font mapper chooses by
// the family the face belongs to.
std::string InstalledFace(const std::string& face) {
  static std::map<std::string, std::string> chosen;
  auto it = chosen.find(face);
  if (it != chosen.end()) return it->second;
  std::string pick = face;
  if (!Installed(face) && face == kClassicFace)
    for (const char* nearest : {"Microsoft Sans Serif", "Tahoma"})
      if (Installed(nearest)) {
        pick = nearest;
        break;
      }
  return chosen[face] = pick;
}

HFONT FontOfHeight(const TFont& font, int height) {
  using Key = std::tuple<std::string, int, bool, bool>;
  static std::map<Key, HFONT> fonts;
  const Key key{font.Name(), height, font.Style().Bold, font.Style().Italic};
  HFONT& handle = fonts[key];
  if (!handle) {
    const BYTE family = font.Name() == kSerifFace ? FF_ROMAN : FF_SWISS;
    // Crisp, unsmoothed text, as the classic desktop drew it.
    handle = CreateFontA(Scaled(height), 0, 0, 0, font.Style().Bold ? FW_BOLD : FW_NORMAL,
                         font.Style().Italic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, family | VARIABLE_PITCH,
                         InstalledFace(font.Name()).c_str());
  }
  return handle;
}

}  // namespace

HFONT ToFont(const TFont& font) {
  return FontOfHeight(font, font.Height());
}

HBRUSH SolidBrush(COLORREF color) {
  static std::map<COLORREF, HBRUSH> brushes;
  HBRUSH& brush = brushes[color];
  if (!brush) brush = CreateSolidBrush(color);
  return brush;
}

namespace {
RECT RectOf(const TControl& control) {
  return {Scaled(control.Left()), Scaled(control.Top()), Scaled(control.Left() + control.Width()),
          Scaled(control.Top() + control.Height())};
}

UINT AlignmentFlags(TAlignment alignment) {
  switch (alignment) {
    case taCenter:
      return DT_CENTER;
    case taRightJustify:
      return DT_RIGHT;
    case taLeftJustify:
      break;
  }
  return DT_LEFT;
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}
}  // namespace

namespace {
// The label's font, or where another face stands in for a missing one and runs
// wider, the largest height of it at which the text fits the label and its parent.
HFONT FittedFont(HDC dc, const TLabel& label, RECT box, UINT flags) {
  if (const TControl* parent = label.Parent())
    box.right = std::min(box.right, LONG(Scaled(parent->Width() - 2)));
  const TFont& font = label.Font();
  const int sign = font.Height() < 0 ? -1 : 1;
  const int smallest = font.PixelHeight() * 3 / 4;
  HFONT fitted = ToFont(font);
  for (int height = font.PixelHeight(); height >= smallest; --height) {
    fitted = FontOfHeight(font, sign * height);
    SelectObject(dc, fitted);
    RECT needed = box;
    DrawTextA(dc, label.Caption().c_str(), -1, &needed, flags | DT_CALCRECT);
    if (needed.right <= box.right && needed.bottom <= box.bottom) break;
  }
  return fitted;
}
}  // namespace

void DrawLabel(HDC dc, const TLabel& label, COLORREF back) {
  RECT rect = RectOf(label);
  if (!label.Transparent()) FillRect(dc, &rect, SolidBrush(back));
  // "&" underlines the next letter and "&&" shows one, as in every native caption.
  UINT flags = AlignmentFlags(label.Alignment()) | DT_EXPANDTABS;
  if (label.WordWrap()) flags |= DT_WORDBREAK;
  HGDIOBJ old = SelectObject(dc, FittedFont(dc, label, rect, flags));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(label.Font().Color()));
  DrawTextA(dc, label.Caption().c_str(), -1, &rect, flags);
  SelectObject(dc, old);
}

void DrawImage(HDC dc, const TImage& image, COLORREF back) {
  const TPicture& picture = image.Picture();
  if (picture.Empty()) return;
  std::vector<std::uint32_t> pixels(picture.Pixels());
  const std::uint32_t backdrop = GetRValue(back) << 16 | GetGValue(back) << 8 | GetBValue(back);
  for (std::uint32_t& pixel : pixels)
    if ((pixel >> 24) == 0) pixel = backdrop;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int width = Scaled(image.Stretch() ? image.Width() : picture.Width());
  const int height = Scaled(image.Stretch() ? image.Height() : picture.Height());
  // Pixel art stays blocky when stretched.
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, Scaled(image.Left()), Scaled(image.Top()), width, height, 0, 0, picture.Width(),
                picture.Height(), pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

void DrawBevel(HDC dc, RECT& rect, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF dark = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF top_left = cut == bvRaised ? light : dark;
  const COLORREF bottom_right = cut == bvRaised ? dark : light;
  for (int i = 0; i < Scaled(width); ++i) {
    Line(dc, rect.left, rect.bottom - 1, rect.left, rect.top, top_left);
    Line(dc, rect.left, rect.top, rect.right, rect.top, top_left);
    Line(dc, rect.right - 1, rect.top + 1, rect.right - 1, rect.bottom, bottom_right);
    Line(dc, rect.left, rect.bottom - 1, rect.right - 1, rect.bottom - 1, bottom_right);
    InflateRect(&rect, -1, -1);
  }
}

void DrawGroupFrame(HDC dc, const RECT& rect, const TControl& box, COLORREF back) {
  HGDIOBJ old = SelectObject(dc, ToFont(box.Font()));
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  RECT frame = rect;
  frame.top += metrics.tmHeight / 2;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::string& caption = box.Caption();
  if (!caption.empty()) {
    RECT text{Scaled(8), 0, 0, metrics.tmHeight};
    DrawTextA(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
    RECT gap = text;
    gap.left -= 1;
    gap.right += 1;
    FillRect(dc, &gap, SolidBrush(back));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(box.EffectivelyEnabled() ? box.Font().Color() : clGray));
    DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE);
  }
  SelectObject(dc, old);
}

void DrawHelpGlyph(HDC dc, int x, int y, bool enabled) {
  static const char* const kQuestionMark[kHelpGlyphHeight] = {
      "...######...", "..##....##..", "..##....##..", "........##..", ".......##...",
      "......##....", ".....##.....", ".....##.....", ".....##.....", "............",
      ".....##.....", ".....##.....", "............", "............",
  };
  const COLORREF ink = enabled ? RGB(0, 128, 128) : GetSysColor(COLOR_GRAYTEXT);
  const int scale = Scale();
  for (int row = 0; row < kHelpGlyphHeight; ++row)
    for (int column = 0; column < kHelpGlyphWidth; ++column)
      if (kQuestionMark[row][column] == '#') {
        const RECT block{x + column * scale, y + row * scale, x + (column + 1) * scale,
                         y + (row + 1) * scale};
        FillRect(dc, &block, SolidBrush(ink));
      }
}

}  // namespace vcl::win32
