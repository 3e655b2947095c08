// The fonts built into the renderer: the strike each form's font is drawn with, its
// metrics as the forms were laid out with them, and the text nobody drew a glyph for.

#include <gtest/gtest.h>

#include "vcl/render/fonts.h"

namespace {

using namespace vcl;

TFont Font(const char* name, int height, TFontStyles style = {}) {
  TFont font;
  font.SetName(name);
  font.SetHeight(height);
  font.SetStyle(style);
  return font;
}

TEST(BuiltInFonts, MeasureTheFormsTextsAsTheyWereLaidOut) {
  const struct {
    TFont font;
    const char* text;
    TSize extent;
    int ascent;
  } cases[] = {
      {Font("MS Sans Serif", -11), "Install", {27, 13}, 11},
      // The caption's bold: each glyph struck twice, a pixel wider.
      {Font("MS Sans Serif", -11, {.Bold = true}), "Install", {34, 13}, 11},
      {Font("MS Sans Serif", -13), "Install", {34, 16}, 13},
      // 13 points are 17 pixels: the nearest strike, 16.
      {Font("MS Sans Serif", -17), "THIS PROGRAM WILL FORMAT YOUR HARDDISK!!!", {389, 20}, 16},
      // Any other name is the dialog face.
      {Font("Arial", -11), "Install", {27, 13}, 11},
      {Font("Times New Roman", -19), "This program is dedicated to:", {219, 21}, 17},
      // Kerned: 15 and 11 pixels alone, 3 closer together.
      {Font("Times New Roman", -24, fsBoldItalic), "V", {15, 26}, 21},
      {Font("Times New Roman", -24, fsBoldItalic), "Ve", {23, 26}, 21},
      // Latin-1 in UTF-8 is drawn; what the face lacks is a question mark.
      {Font("MS Sans Serif", -11), "?", {6, 13}, 11},
      {Font("MS Sans Serif", -11), "\xc3\xa9\xe2\x82\xac", {12, 13}, 11},
      {Font("MS Sans Serif", -11), "", {0, 13}, 11},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(render::TextExtent(c.font, c.text), c.extent) << c.font.Name() << " " << c.text;
    EXPECT_EQ(render::Ascent(c.font), c.ascent) << c.font.Name() << " " << c.text;
  }
}

TEST(BuiltInFonts, DrawWholePixelsInsideTheClipAtEitherScale) {
  const TFont font = Font("MS Sans Serif", -11);
  for (const int scale : {1, 2}) {
    render::Pixels pixels;
    pixels.Resize(40 * scale, 13 * scale);
    render::DrawText(pixels, {0, 0, 20 * scale, 13 * scale}, scale, font, 0, 0, "Install",
                     0xff0000);
    int inked = 0, beyond_clip = 0;
    for (int y = 0; y < pixels.height; ++y)
      for (int x = 0; x < pixels.width; ++x) {
        const std::uint32_t p = pixels.At(x, y);
        EXPECT_TRUE(p == 0 || p == 0xff0000) << "no smoothing";
        if (p == 0) continue;
        ++inked;
        if (x >= 20 * scale) ++beyond_clip;
        // Each layout pixel is a square of scale x scale.
        EXPECT_EQ(pixels.At(x - x % scale, y - y % scale), p);
      }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(beyond_clip, 0);
  }
}

}  // namespace
