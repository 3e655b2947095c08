#pragma once
// Whole-pixel bitmap fonts built into the program: the classic dialog face at its
// 11, 13 and 16 pixel strikes and the serif face, rasterised when the program is
// built. No font file is read at run time.

#include <cstdint>
#include <string_view>

#include "vcl/graphics.h"
#include "vcl/render/pixels.h"

namespace vcl::render {

// The size of one line of text (no mnemonic marks in it), in layout pixels.
TSize TextExtent(const TFont& font, std::string_view text);
// The height of a line and the distance from its top to the baseline.
int LineHeight(const TFont& font);
int Ascent(const TFont& font);

// Draws one line of UTF-8 text with its top-left corner at (x, y) in layout pixels,
// each pixel `scale` pixels wide on the buffer, nothing outside `clip` (buffer pixels).
void DrawText(Pixels& pixels, const TRect& clip, int scale, const TFont& font, int x, int y,
              std::string_view text, std::uint32_t pixel);

}  // namespace vcl::render
