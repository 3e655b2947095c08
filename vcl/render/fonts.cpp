#include "vcl/render/fonts.h"

namespace vcl::render {

TSize TextExtent(const TFont& font, std::string_view text) {
  const int height = font.PixelHeight();
  return {int(text.size()) * std::max(1, height / 2), LineHeight(font)};
}

int LineHeight(const TFont& font) {
  return font.PixelHeight() + font.PixelHeight() / 5;
}

int Ascent(const TFont& font) {
  return font.PixelHeight();
}

void DrawText(Pixels&, const TRect&, int, const TFont&, int, int, std::string_view, std::uint32_t) {
}

}  // namespace vcl::render
