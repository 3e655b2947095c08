/*
 * Checks the program's two built-in pictures pixel by pixel, and the XPM reader that both pass
 * through. The picture tests first fix size and palette, then the shapes: the smiley's bevelled
 * tile, and the heart's symmetry and lettering. The reader tests feed small hand-written XPMs, one
 * valid and the rest malformed. Pixels are 32-bit values with alpha in the top byte, stored row by
 * row from the top left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <vector>

#include "res/pictures.h"
#include "vcl/graphics.h"

using vcl::TPicture;

namespace {

constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000,
                        kSilver = 0xFFC0C0C0, kGrey = 0xFF808080, kYellow = 0xFFFFFF00;

// Each entry has full alpha, so membership also proves that a pixel is opaque.
const std::set<std::uint32_t> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

TEST(PictureResources, SizesAndOpaqueSixteenColourPalette) {
  struct Case {
    const char* name;
    const char* const* xpm;
    int width, height;
  };
  // The first element names its type so that the compiler can deduce the braced list.
  for (const Case& c :
       {Case{"heart", res::Heart(), 32, 32}, Case{"smiley", res::Smiley(), 24, 22}}) {
    SCOPED_TRACE(c.name);
    const TPicture picture = TPicture::FromXpm(c.xpm);
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
    // 32 x 32 makes 1024 pixels for the heart, 24 x 22 makes 528 for the smiley.
    ASSERT_EQ(picture.Pixels().size(), std::size_t(c.width * c.height));
    for (std::uint32_t pixel : picture.Pixels())
      EXPECT_TRUE(kPalette.contains(pixel)) << std::hex << pixel;
  }
}

// Works inwards: silver corners, a black frame one pixel thick, a white highlight of one pixel at
// the top and left, a grey shadow of two at the bottom and right, then the face.
TEST(PictureResources, SmileyIsARaisedTileWithAFace) {
  const TPicture s = TPicture::FromXpm(res::Smiley());
  const int right = s.Width() - 1, bottom = s.Height() - 1;
  for (auto [x, y] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}})
    EXPECT_EQ(s.Pixel(x, y), kSilver) << "corner " << x << "," << y;
  // Runs from 1 to right - 1, as the corners are silver and not part of the frame.
  for (int x = 1; x < right; ++x) {
    EXPECT_EQ(s.Pixel(x, 0), kBlack) << "top frame x=" << x;
    EXPECT_EQ(s.Pixel(x, bottom), kBlack) << "bottom frame x=" << x;
  }
  for (int y = 1; y < bottom; ++y) {
    EXPECT_EQ(s.Pixel(0, y), kBlack) << "left frame y=" << y;
    EXPECT_EQ(s.Pixel(right, y), kBlack) << "right frame y=" << y;
  }
  // Highlight and shadow away from the two corners where they meet.
  for (int x = 1; x < right - 2; ++x) EXPECT_EQ(s.Pixel(x, 1), kWhite) << "highlight x=" << x;
  // With 22 rows bottom is 21, so this covers y 1 to 18; rows 19 and 20 belong to the shadow.
  for (int y = 1; y < bottom - 2; ++y) EXPECT_EQ(s.Pixel(1, y), kWhite) << "highlight y=" << y;
  for (int x = 2; x < right; ++x) {
    EXPECT_EQ(s.Pixel(x, bottom - 1), kGrey) << "shadow x=" << x;
    EXPECT_EQ(s.Pixel(x, bottom - 2), kGrey) << "shadow x=" << x;
  }
  for (int y = 2; y < bottom; ++y) {
    EXPECT_EQ(s.Pixel(right - 1, y), kGrey) << "shadow y=" << y;
    EXPECT_EQ(s.Pixel(right - 2, y), kGrey) << "shadow y=" << y;
  }
  // The first pixel inside the highlight shows the tile's own colour; the next check is close to
  // the middle, on the face.
  EXPECT_EQ(s.Pixel(2, 2), kSilver);
  EXPECT_EQ(s.Pixel(11, 10), kYellow);
}

TEST(PictureResources, HeartOnWhiteWithWordsAcross) {
  const TPicture h = TPicture::FromXpm(res::Heart());
  // Serves as the last row too, which holds because the picture is square.
  const int last = h.Width() - 1;
  for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {last, 0}, {last - 1, 1}, {0, last}, {last, last}})
    EXPECT_EQ(h.Pixel(x, y), kWhite) << "corner " << x << "," << y;
  // With an even width the centre lies between columns 15 and 16.
  EXPECT_EQ(h.Pixel(15, 15), kRed);
  EXPECT_EQ(h.Pixel(15, 16), kRed);

  // The outline mirrors left to right, and its lowest row is the point at the centre.
  int lowest = -1;
  for (int y = 0; y < h.Height(); ++y)
    for (int x = 0; x < h.Width(); ++x) {
      // Anything not white counts as heart, lettering included, so letters need not be symmetric
      // themselves.
      const bool heart = h.Pixel(x, y) != kWhite;
      EXPECT_EQ(heart, h.Pixel(last - x, y) != kWhite) << x << "," << y;
      // Rows are visited from the top, so the last assignment leaves the lowest one.
      if (heart) lowest = y;
    }
  // Fatal because lowest stays -1 if no heart is found, and the next loop reads that row. The
  // point must lie below row 24 of 32.
  ASSERT_GT(lowest, h.Height() * 3 / 4);
  for (int x = 0; x < h.Width(); ++x)
    EXPECT_EQ(h.Pixel(x, lowest) != kWhite, x == 15 || x == 16) << "point x=" << x;

  // Lettering in both halves, never touching the white field.
  int upper = 0, lower = 0;
  for (int y = 0; y < h.Height(); ++y)
    for (int x = 0; x < h.Width(); ++x) {
      // Black is taken as lettering, so a black outline next to white would fail the neighbour
      // check below.
      if (h.Pixel(x, y) != kBlack) continue;
      (y < h.Height() / 2 ? upper : lower)++;
      // Must stop the test: a letter on the border would make the neighbour lookup read outside
      // the picture.
      ASSERT_TRUE(x > 0 && y > 0 && x < last && y < last) << "letter at the edge";
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_NE(h.Pixel(x + dx, y + dy), kWhite) << "letter at " << x << "," << y;
    }
  // Rows 0 to 15 and 16 to 31 each need more than 40 black pixels, so a few stray dots do not pass
  // as words.
  EXPECT_GT(upper, 40);
  EXPECT_GT(lower, 40);
}

// Two characters make a pixel, so a key may be two spaces, here the transparent one. The row "ab
// .." splits into ab, two spaces and .., giving 12ABCD, transparent and black; the hex digits may
// mix cases.
TEST(FromXpm, ReadsColoursWithSeveralCharsPerPixelAndTransparency) {
  const char* const xpm[] = {
      "3 2 3 2 0 0",  // with a hotspot
      "   c None",   "ab c #12aBcD", ".. c #000000", "ab  ..", "....ab",
  };
  const TPicture p = TPicture::FromXpm(xpm);
  ASSERT_EQ(p.Width(), 3);
  ASSERT_EQ(p.Height(), 2);
  EXPECT_EQ(p.Pixels(), (std::vector<std::uint32_t>{0xFF12ABCD, 0x00000000, 0xFF000000, 0xFF000000,
                                                    0xFF000000, 0xFF12ABCD}));
}

// Each input must throw std::invalid_argument, not yield a partial picture. Where a line is
// missing, the null stands in its place, so the reader has to test for it before reading each
// line.
TEST(FromXpm, RejectsMalformedInput) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // null-terminated so a missing line is seen
  };
  const Case cases[] = {
      {"empty", {nullptr}},
      {"header not numbers", {"two by two", nullptr}},
      {"header too short", {"2 2 1", nullptr}},
      {"header trailing text", {"1 1 1 1 x", ". c #000000", ".", nullptr}},
      {"header zero width", {"0 1 1 1", ". c #000000", "", nullptr}},
      {"header negative colours", {"1 1 -1 1", ".", nullptr}},
      {"colour key not c", {"1 1 1 1", ". m #000000", ".", nullptr}},
      {"colour value missing", {"1 1 1 1", ". c", ".", nullptr}},
      {"colour by name", {"1 1 1 1", ". c red", ".", nullptr}},
      {"colour not hex", {"1 1 1 1", ". c #00GG00", ".", nullptr}},
      {"colour too short", {"1 1 1 1", ". c #FFF", ".", nullptr}},
      {"colour defined twice", {"1 1 2 1", ". c #000000", ". c #FFFFFF", ".", nullptr}},
      {"missing colour line", {"1 1 2 1", ". c #000000", nullptr}},
      {"short row", {"2 1 1 1", ". c #000000", ".", nullptr}},
      {"long row", {"2 1 1 1", ". c #000000", "...", nullptr}},
      {"missing row", {"1 2 1 1", ". c #000000", ".", nullptr}},
      {"undefined pixel", {"2 1 1 1", ". c #000000", ".x", nullptr}},
  };
  for (const Case& c : cases)
    EXPECT_THROW(TPicture::FromXpm(c.lines.data()), std::invalid_argument) << c.what;
  // Here the array itself is null, unlike the empty case, where its first line is.
  EXPECT_THROW(TPicture::FromXpm(nullptr), std::invalid_argument);
}

}  // namespace
