#pragma once
// Fonts and pictures, as the controls hold them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/types.h"

namespace vcl {

// A control's font. Height in pixels is negative for a character height, as the
// classic layouts give it; Size is in points at 96 pixels per inch.
class TFont {
 public:
  const std::string& Name() const { return name_; }
  int Height() const { return height_; }
  int Size() const;
  TColor Color() const { return color_; }
  TFontStyles Style() const { return style_; }
  // The character height in pixels, whatever way the font was given.
  int PixelHeight() const { return height_ < 0 ? -height_ : height_; }

  void SetName(std::string name);
  void SetHeight(int pixels);
  void SetSize(int points);
  void SetColor(TColor color);
  void SetStyle(TFontStyles style);

  bool operator==(const TFont& other) const;

  // Called after every change; the owning control pushes it to its native peer.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  void Changed();
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  TFontStyles style_{};
  std::function<void()> changed_;
};

// A bitmap, 0xAARRGGBB pixels row by row.
class TPicture {
 public:
  // Reads XPM text pixel art (the lines of its C array); throws on malformed input.
  static TPicture FromXpm(const char* const* lines);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  std::uint32_t Pixel(int x, int y) const { return pixels_[std::size_t(y * width_ + x)]; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace vcl
