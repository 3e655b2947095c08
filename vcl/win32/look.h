#pragma once
// Colours, fonts and the drawing of what the layer paints itself: labels,
// images, panel bevels, group frames and the help glyph.

#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/win32/system_headers.h"

namespace vcl::win32 {

// Every window scales as a whole by a whole number: 2 from 192 pixels per inch
// on (200 %), else 1. Forms and controls keep their sizes at 96 pixels per inch.
int Scale();
inline int Scaled(int pixels) {
  return pixels * Scale();
}

// System colours come from the system, as the classic library asks it.
COLORREF ToColorRef(TColor color);
// Kept for the life of the process, one per distinct font.
HFONT ToFont(const TFont& font);
HBRUSH SolidBrush(COLORREF color);

void DrawLabel(HDC dc, const TLabel& label, COLORREF back);
void DrawImage(HDC dc, const TImage& image, COLORREF back);
// A raised or lowered frame of a given width, shrinking the rectangle.
void DrawBevel(HDC dc, RECT& rect, TBevelCut cut, int width);
// The etched frame of a group box with its caption cut into the top edge.
void DrawGroupFrame(HDC dc, const RECT& rect, const TControl& box, COLORREF back);
// The help kind's question mark, 12 by 14 pixels, its top left at x, y.
void DrawHelpGlyph(HDC dc, int x, int y, bool enabled);
inline constexpr int kHelpGlyphWidth = 12;
inline constexpr int kHelpGlyphHeight = 14;

}  // namespace vcl::win32
