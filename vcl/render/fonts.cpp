/*
 * Measures and draws UTF-8 text with the built-in one-bit strikes. Walk is the shared path: it
 * picks a strike for the font, decodes the text, looks up glyphs and kerning, and moves the pen.
 * TextExtent keeps just the final pen position, while DrawText plots the glyph at each stop, so
 * measured and drawn widths agree. Nothing is cached between calls; the strike tables are constant
 * and must stay sorted for the binary searches.
 */
#include "vcl/render/fonts.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "vcl/render/font_data.h"

namespace vcl::render {

namespace {

constexpr char kSerif[] = "Times New Roman";
constexpr char kDialog[] = "MS Sans Serif";

// The strike a font is drawn with: its family (any other name is the dialog face's),
// the style where the family has it, and the nearest size, the smaller on a tie.
const Strike& StrikeFor(const TFont& font) {
  const bool serif = font.Name() == kSerif;
  const char* family = serif ? kSerif : kDialog;
  const TFontStyles style = font.Style();
  const Strike* best = nullptr;
  int best_score = 0;
  for (int i = 0; i < kStrikeCount; ++i) {
    const Strike& strike = kStrikes[i];
    if (std::string_view(strike.family) != family) continue;
    // Bold and italic misses weigh the same, and one miss outweighs a size difference of up to 499
    // pixels.
    const int style_miss = (strike.bold != style.Bold) + (strike.italic != style.Italic);
    // Doubling the distance leaves room for the tie-break: for height 13, a 12-pixel strike scores
    // 2 and a 14-pixel one 3.
    const int distance = std::abs(strike.pixels - font.PixelHeight()) * 2 +
                         (strike.pixels > font.PixelHeight() ? 1 : 0);
    const int score = style_miss * 1000 + distance;
    if (!best || score < best_score) {
      best = &strike;
      best_score = score;
    }
  }
  return best ? *best : kStrikes[0];
}

// The dialog face has no bold cut: each glyph is struck twice, a pixel apart, and
// takes a pixel more room.
bool StruckTwice(const TFont& font, const Strike& strike) {
  return font.Style().Bold && !strike.bold;
}

// Glyph codes are 16 bits wide, so a character above U+FFFF finds nothing here.
const Glyph* Find(const Strike& strike, char32_t code) {
  const Glyph* end = strike.glyphs + strike.glyph_count;
  const Glyph* it = std::lower_bound(strike.glyphs, end, code,
                                     [](const Glyph& g, char32_t c) { return g.code < c; });
  return it != end && it->code == code ? it : nullptr;
}

// The next character of UTF-8 text; a malformed byte stands for itself.
char32_t NextChar(std::string_view text, std::size_t& at) {
  // The cast keeps bytes from 0x80 up from turning negative where char is signed.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at++);
  if (first < 0x80) return first;
  int more = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : 0;
  // A sequence cut off by the end of the text consumes just its first byte.
  if (more == 0 || at + std::size_t(more) > text.size()) return first;
  // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t code = first & (0x3f >> more);
  for (; more > 0; --more) code = code << 6 | (byte(at++) & 0x3f);
  return code;
}

int KernOf(const Strike& strike, char32_t first, char32_t second) {
  const Kern* end = strike.kerns + strike.kern_count;
  const auto before = [](const Kern& k, std::pair<char32_t, char32_t> pair) {
    return k.first < pair.first || (k.first == pair.first && k.second < pair.second);
  };
  const Kern* it = std::lower_bound(strike.kerns, end, std::pair{first, second}, before);
  return it != end && it->first == first && it->second == second ? it->x : 0;
}

// A character the face lacks is drawn as a question mark.
const Glyph* GlyphOf(const Strike& strike, char32_t code) {
  const Glyph* glyph = Find(strike, code);
  return glyph ? glyph : Find(strike, U'?');
}

// Calls each with the pen position after kerning and returns the total advance. With advances 7
// and 6, a kern of -1 and double striking, the pens are 0 and 7 and the result is 14.
template <typename Each>
int Walk(const TFont& font, std::string_view text, Each each) {
  const Strike& strike = StrikeFor(font);
  const int extra = StruckTwice(font, strike) ? 1 : 0;
  int pen = 0;
  char32_t previous = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Glyph* glyph = GlyphOf(strike, NextChar(text, at));
    if (!glyph) continue;
    // Kerning goes by the glyph found, so a substituted question mark kerns as one.
    if (previous) pen += KernOf(strike, previous, glyph->code);
    previous = glyph->code;
    each(strike, *glyph, pen, extra);
    pen += glyph->advance + extra;
  }
  return pen;
}

}  // namespace

// The width is the pen's advance, not the inked area; empty text has width 0 but a full line
// height.
TSize TextExtent(const TFont& font, std::string_view text) {
  return {Walk(font, text, [](const Strike&, const Glyph&, int, int) {}), LineHeight(font)};
}

int LineHeight(const TFont& font) {
  const Strike& strike = StrikeFor(font);
  return strike.ascent + strike.descent;
}

int Ascent(const TFont& font) {
  return StrikeFor(font).ascent;
}

// x and y are unscaled, with y at the top of the line, while clip is in buffer pixels. Unset bits
// leave the background as it is.
void DrawText(Pixels& pixels, const TRect& clip, int scale, const TFont& font, int x, int y,
              std::string_view text, std::uint32_t pixel) {
  const int clip_right = std::min(clip.Left + clip.Width, pixels.width);
  const int clip_bottom = std::min(clip.Top + clip.Height, pixels.height);
  const int clip_left = std::max(clip.Left, 0), clip_top = std::max(clip.Top, 0);
  // Fills a scale-by-scale block: at scale 2, dot (5, 3) covers columns 10 and 11 of rows 6 and 7.
  // Clipping each buffer pixel lets a clip edge split a block and keeps negative positions out of
  // the index.
  const auto dot = [&](int px, int py) {
    for (int dy = 0; dy < scale; ++dy) {
      const int by = py * scale + dy;
      if (by < clip_top || by >= clip_bottom) continue;
      for (int dx = 0; dx < scale; ++dx) {
        const int bx = px * scale + dx;
        if (bx >= clip_left && bx < clip_right)
          pixels.data[std::size_t(by) * std::size_t(pixels.width) + std::size_t(bx)] = pixel;
      }
    }
  };
  Walk(font, text, [&](const Strike& strike, const Glyph& glyph, int pen, int extra) {
    const int row_bytes = (glyph.width + 7) / 8;
    const int left = x + pen + glyph.left;
    // The baseline lies ascent rows below y, and glyph.top counts upwards from it.
    const int top = y + strike.ascent - glyph.top;
    for (int row = 0; row < glyph.height; ++row) {
      const std::uint8_t* bits = strike.bits + glyph.bits + std::size_t(row * row_bytes);
      for (int col = 0; col < glyph.width; ++col) {
        if (!(bits[col / 8] & (0x80 >> (col % 8)))) continue;
        for (int strike_x = 0; strike_x <= extra; ++strike_x) dot(left + col + strike_x, top + row);
      }
    }
  });
}

}  // namespace vcl::render
