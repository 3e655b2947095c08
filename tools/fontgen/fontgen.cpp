// Rasterises the program's faces into C++ arrays at build time, so the program reads
// no font file when it runs:
//   jestro_fontgen OUTPUT.cpp FAMILY:PIXELS:STYLE:FILE ...
// STYLE is r, b, i or bi. A bitmap file (.fon) gives its strike of that many pixels;
// an outline file is rendered at that character height, hinted, one bit a pixel.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Request {
  std::string family;
  int pixels = 0;
  bool bold = false;
  bool italic = false;
  std::string file;
};

struct GlyphOut {
  unsigned long code;
  int left, top, width, height, advance;
  std::size_t bits;
};

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "jestro_fontgen: " << what << "\n";
  std::exit(1);
}

Request Parse(const std::string& arg) {
  Request r;
  std::istringstream in(arg);
  std::string pixels, style;
  if (!std::getline(in, r.family, ':') || !std::getline(in, pixels, ':') ||
      !std::getline(in, style, ':') || !std::getline(in, r.file))
    Fail("bad request " + arg);
  r.pixels = std::stoi(pixels);
  r.bold = style.find('b') != std::string::npos;
  r.italic = style.find('i') != std::string::npos;
  return r;
}

// The printable characters of Latin-1, which the forms' texts are written in.
bool Wanted(unsigned long code) {
  return (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff);
}

// Opens the face to render: the bitmap strike of the size, or the outline at it.
FT_Face Open(FT_Library library, const Request& r) {
  FT_Face face = nullptr;
  for (FT_Long index = 0, count = 1; index < count; ++index) {
    if (FT_New_Face(library, r.file.c_str(), index, &face) != 0) Fail("cannot read " + r.file);
    count = face->num_faces;
    if (FT_IS_SCALABLE(face)) {
      if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(r.pixels)) != 0) Fail("no size in " + r.file);
      return face;
    }
    // The bitmap face's character map names no encoding: its codes are the ANSI
    // code page, whose printable Latin-1 part is Unicode's.
    if (face->num_fixed_sizes > 0 && face->available_sizes[0].y_ppem >> 6 == r.pixels &&
        face->num_charmaps > 0 && FT_Set_Charmap(face, face->charmaps[0]) == 0 &&
        FT_Select_Size(face, 0) == 0)
      return face;
    FT_Done_Face(face);
  }
  Fail("no strike of " + std::to_string(r.pixels) + " pixels in " + r.file);
}

// The line's ascent and descent in whole pixels. An outline face's come from its
// Windows metrics (else its horizontal header) scaled and rounded, as the classic
// desktop and the toolkit measured them; FreeType's own are rounded up.
std::pair<long, long> LineMetrics(FT_Face face, int pixels) {
  if (!FT_IS_SCALABLE(face))
    return {(face->size->metrics.ascender + 32) >> 6, (-face->size->metrics.descender + 32) >> 6};
  double ascent = face->ascender, descent = -face->descender;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && (os2->usWinAscent || os2->usWinDescent)) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  }
  const auto scaled = [&](double units) {
    return std::lround(std::round(units * pixels / face->units_per_EM * 64) / 64);
  };
  return {scaled(ascent), scaled(descent)};
}

void Emit(std::ostream& out, FT_Library library, const Request& r, int n) {
  FT_Face face = Open(library, r);
  std::vector<GlyphOut> glyphs;
  std::vector<unsigned char> bits;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
       code = FT_Get_Next_Char(face, code, &index)) {
    if (!Wanted(code)) continue;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0) continue;
    const unsigned row_bytes = (bitmap.width + 7) / 8;
    glyphs.push_back({code, slot->bitmap_left, slot->bitmap_top, int(bitmap.width),
                      int(bitmap.rows), int((slot->advance.x + 32) >> 6), bits.size()});
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned byte = 0; byte < row_bytes; ++byte)
        bits.push_back(bitmap.buffer[row * unsigned(bitmap.pitch) + byte]);
  }
  // Pairs drawn closer or further apart, in whole pixels as the face's table gives them.
  std::vector<std::string> kerns;
  if (FT_HAS_KERNING(face))
    for (const GlyphOut& first : glyphs)
      for (const GlyphOut& second : glyphs) {
        FT_Vector kern{};
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, first.code),
                           FT_Get_Char_Index(face, second.code), FT_KERNING_DEFAULT, &kern) == 0 &&
            (kern.x >> 6) != 0) {
          std::ostringstream pair;
          pair << "{" << first.code << ", " << second.code << ", " << (kern.x >> 6) << "}";
          kerns.push_back(pair.str());
        }
      }
  FT_Done_Face(face);
  if (glyphs.empty()) Fail("no glyphs in " + r.file);
  out << "const Kern kKerns" << n << "[] = {\n";
  for (const std::string& kern : kerns) out << "    " << kern << ",\n";
  if (kerns.empty()) out << "    {0, 0, 0},\n";
  out << "};\n";

  out << "const std::uint8_t kBits" << n << "[] = {";
  for (std::size_t i = 0; i < bits.size(); ++i)
    out << (i % 24 ? "" : "\n    ") << int(bits[i]) << ",";
  out << "};\nconst Glyph kGlyphs" << n << "[] = {\n";
  for (const GlyphOut& g : glyphs)
    out << "    {" << g.code << ", " << g.left << ", " << g.top << ", " << g.width << ", "
        << g.height << ", " << g.advance << ", " << g.bits << "},\n";
  out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Fail("usage: jestro_fontgen OUTPUT.cpp FAMILY:PIXELS:STYLE:FILE ...");
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) Fail("no FreeType");
  std::ostringstream out;
  out << "// Generated by jestro_fontgen: do not edit.\n#include "
         "\"vcl/render/font_data.h\"\n\n#include <iterator>\n\n"
         "namespace vcl::render {\nnamespace {\n";
  std::vector<Request> requests;
  for (int i = 2; i < argc; ++i) {
    requests.push_back(Parse(argv[i]));
    Emit(out, library, requests.back(), i - 2);
  }
  out << "}  // namespace\n\nconst Strike kStrikes[] = {\n";
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const Request& r = requests[i];
    FT_Face face = Open(library, r);
    const auto [ascent, descent] = LineMetrics(face, r.pixels);
    FT_Done_Face(face);
    out << "    {\"" << r.family << "\", " << r.pixels << ", " << (r.bold ? "true" : "false")
        << ", " << (r.italic ? "true" : "false") << ", " << ascent << ", " << descent << ", kGlyphs"
        << i << ", int(std::size(kGlyphs" << i << ")), kBits" << i << ", kKerns" << i
        << ", int(std::size(kKerns" << i << "))},\n";
  }
  out << "};\nconst int kStrikeCount = " << requests.size() << ";\n\n}  // namespace vcl::render\n";
  FT_Done_FreeType(library);
  std::ofstream file(argv[1]);
  file << out.str();
  if (!file) Fail(std::string("cannot write ") + argv[1]);
}
