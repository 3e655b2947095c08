#pragma once
// The built-in strikes, generated at build time (tools/fontgen) from Debian's font
// files: one bit a pixel, rows of whole bytes, most significant bit leftmost.

#include <cstdint>

namespace vcl::render {

struct Glyph {
  std::uint16_t code;  // Unicode code point
  std::int8_t left;    // from the pen to the bitmap's left column
  std::int8_t top;     // from the baseline up to the bitmap's top row
  std::uint8_t width;
  std::uint8_t height;
  std::uint8_t advance;
  std::uint32_t bits;  // offset of the first row in the strike's bits
};

// Added to the pen between two characters; sorted by the pair.
struct Kern {
  std::uint16_t first;
  std::uint16_t second;
  std::int8_t x;
};

struct Strike {
  const char* family;
  int pixels;  // the size asked for: the character height
  bool bold;
  bool italic;
  int ascent;
  int descent;
  const Glyph* glyphs;  // sorted by code
  int glyph_count;
  const std::uint8_t* bits;
  const Kern* kerns;
  int kern_count;
};

extern const Strike kStrikes[];
extern const int kStrikeCount;

}  // namespace vcl::render
