// Wine's bitmap "MS Sans Serif" (fonts-wine) draws whole-pixel glyphs at 11, 13 and
// 16 pixels, but its character map names no encoding, so Qt finds no glyph in it.
// Each strike is re-encoded in memory as a BDF font with a Unicode map and given
// to Qt as an application font; nothing is written anywhere. Qt draws bitmap glyphs
// at their own size whatever the screen's scale: the look enlarges them on a screen
// scaled by a whole number, and a fractional scale keeps the outline stand-in.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdio>

#include "vcl/qt/fonts.h"

namespace vcl::qt {

namespace {

constexpr char kDialogFontFile[] = "/usr/share/wine/fonts/sserife.fon";

// The file's characters are the ANSI code page; its printable ASCII and Latin-1
// halves are the same code points in Unicode.
bool IsLatin1(FT_ULong code) {
  return (code >= 0x20 && code < 0x7f) || code >= 0xa0;
}

void AddLine(QByteArray& out, const char* format, auto... values) {
  char line[160];
  std::snprintf(line, sizeof line, format, values...);
  out += line;
  out += '\n';
}

// One strike of the face as BDF text, or nothing when it has no glyphs.
QByteArray StrikeAsBdf(FT_Face face) {
  if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0 ||
      FT_Select_Size(face, 0) != 0)
    return {};
  const int pixels = int(face->available_sizes[0].y_ppem >> 6);
  const long ascent = face->size->metrics.ascender >> 6;
  const long descent = -(face->size->metrics.descender >> 6);
  QByteArray glyphs;
  int count = 0;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
       code = FT_Get_Next_Char(face, code, &index)) {
    if (!IsLatin1(code) || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) continue;
    const unsigned row_bytes = (bitmap.width + 7) / 8;
    AddLine(glyphs, "STARTCHAR U+%04lX\nENCODING %lu", code, code);
    AddLine(glyphs, "SWIDTH %ld 0\nDWIDTH %ld 0", (slot->advance.x >> 6) * 1000 / pixels,
            slot->advance.x >> 6);
    AddLine(glyphs, "BBX %u %u %d %d\nBITMAP", bitmap.width, bitmap.rows, slot->bitmap_left,
            slot->bitmap_top - int(bitmap.rows));
    for (unsigned row = 0; row < bitmap.rows; ++row)
      glyphs +=
          QByteArray(reinterpret_cast<const char*>(bitmap.buffer) + row * bitmap.pitch, row_bytes)
              .toHex() +
          '\n';
    glyphs += "ENDCHAR\n";
    ++count;
  }
  if (count == 0) return {};
  QByteArray bdf;
  AddLine(bdf, "STARTFONT 2.1\nFONT -wine-%s-medium-r-normal--%d-%d-96-96-p-0-iso10646-1",
          face->family_name, pixels, pixels * 720 / 96);
  AddLine(bdf, "SIZE %d 96 96\nFONTBOUNDINGBOX %ld %ld 0 %ld", pixels * 72 / 96,
          face->size->metrics.max_advance >> 6, ascent + descent, -descent);
  AddLine(bdf, "STARTPROPERTIES 11\nFAMILY_NAME \"%s\"\nWEIGHT_NAME \"Medium\"", face->family_name);
  AddLine(bdf, "SLANT \"R\"\nSPACING \"P\"\nPIXEL_SIZE %d\nRESOLUTION_X 96\nRESOLUTION_Y 96",
          pixels);
  bdf += "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n";
  AddLine(bdf, "FONT_ASCENT %ld\nFONT_DESCENT %ld\nENDPROPERTIES\nCHARS %d", ascent, descent,
          count);
  return bdf + glyphs + "ENDFONT\n";
}

}  // namespace

bool AddClassicDialogFont() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1;
  if (ratio != std::floor(ratio)) return false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  bool added = false;
  for (FT_Long strike = 0, strikes = 1; strike < strikes; ++strike) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, kDialogFontFile, strike, &face) != 0) break;
    strikes = face->num_faces;
    const QByteArray bdf = StrikeAsBdf(face);
    FT_Done_Face(face);
    if (!bdf.isEmpty() && QFontDatabase::addApplicationFontFromData(bdf) >= 0) added = true;
  }
  FT_Done_FreeType(library);
  return added;
}

}  // namespace vcl::qt
