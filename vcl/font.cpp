/*
 * Stores a font's attributes and runs changed_ when a setter alters one. Height is what is stored;
 * points are converted at 96 pixels per inch.
 */
#include "vcl/graphics.h"

namespace vcl {

namespace {
constexpr int kPixelsPerInch = 96;
}

int TFont::Size() const {
  // Points from the character height, rounded as the classic library does.
  const int pixels = -height_;
  // Height -11 gives (792 + 48) / 96 = 8 points.
  return (pixels * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
}

void TFont::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  Changed();
}

void TFont::SetHeight(int pixels) {
  if (pixels == height_) return;
  height_ = pixels;
  Changed();
}

void TFont::SetSize(int points) {
  // For 8 points this is -(768 + 36) / 72 = -11, which Size turns back into 8.
  SetHeight(-(points * kPixelsPerInch + 36) / 72);
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

bool TFont::operator==(const TFont& other) const {
  return name_ == other.name_ && height_ == other.height_ && color_ == other.color_ &&
         style_ == other.style_;
}

void TFont::Changed() {
  if (changed_) changed_();
}

}  // namespace vcl
