// Wine's bitmap "MS Sans Serif" (fonts-wine) draws whole-pixel glyphs at 11, 13 and
// 16 pixels, but its character map names no encoding, so Qt finds no glyph in it.
// Each strike is re-encoded in memory as a BDF font with a Unicode map and given
// to Qt as an application font; nothing is written anywhere. Qt draws bitmap glyphs
// at their own size whatever the screen's scale: the look enlarges them on a screen
// scaled by a whole number, and a fractional scale keeps the outline stand-in.

#include "vcl/qt/bitmap_font.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "vcl/qt/fonts.h"

namespace vcl::qt {

namespace {

constexpr char kDialogFontFile[] = "/usr/share/wine/fonts/sserife.fon";
// The real file has three strikes in 20 KB; anything much bigger is not it.
constexpr off_t kMostBytes = 1 << 20;
constexpr FT_Long kMostStrikes = 16;
// A strike's size in pixels, and how far any of its measures may reach past it.
constexpr int kFewestPixels = 4;
constexpr int kMostPixels = 64;
constexpr long kReach = 4;

// The whole file, when it is a regular file of a font's size. Opened without
// blocking, so a FIFO or a device at the path cannot hold the start-up.
std::vector<FT_Byte> ReadFontFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  std::vector<FT_Byte> bytes;
  struct stat file {};
  if (fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0 &&
      file.st_size <= kMostBytes) {
    bytes.resize(std::size_t(file.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += std::size_t(n);
    }
    if (got != bytes.size()) bytes.clear();
  }
  close(fd);
  return bytes;
}

// A family name that can stand in the BDF text as it is.
bool PlainName(const char* name) {
  if (!name || !*name || std::strlen(name) > 64) return false;
  for (const char* c = name; *c; ++c)
    if (*c < 0x20 || *c > 0x7e || *c == '"' || *c == '-') return false;
  return true;
}

bool Within(long value, long low, long high) {
  return value >= low && value <= high;
}

// The strike's size and metrics are those of a screen font.
bool SaneStrike(FT_Face face) {
  if (!PlainName(face->family_name) || face->num_fixed_sizes < 1 || !face->available_sizes)
    return false;
  const long pixels = face->available_sizes[0].y_ppem >> 6;
  const FT_Size_Metrics& metrics = face->size->metrics;
  return Within(pixels, kFewestPixels, kMostPixels) &&
         Within(metrics.ascender >> 6, 0, kReach * pixels) &&
         Within(-(metrics.descender >> 6), 0, kReach * pixels) &&
         (metrics.ascender - metrics.descender) >> 6 > 0 &&
         Within(metrics.max_advance >> 6, 0, kReach * pixels);
}

bool SaneGlyph(const FT_GlyphSlot slot, long pixels) {
  const FT_Bitmap& bitmap = slot->bitmap;
  const long limit = kReach * pixels;
  return bitmap.pixel_mode == FT_PIXEL_MODE_MONO && Within(bitmap.width, 0, limit) &&
         Within(bitmap.rows, 0, limit) &&
         (bitmap.rows == 0 || (bitmap.buffer && bitmap.pitch >= int((bitmap.width + 7) / 8))) &&
         Within(slot->advance.x >> 6, 0, limit) && Within(slot->bitmap_left, -limit, limit) &&
         Within(slot->bitmap_top, -limit, limit);
}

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

// One strike of the face as BDF text; nothing when it has no glyphs; nullopt when any
// of it is out of bounds.
std::optional<QByteArray> StrikeAsBdf(FT_Face face) {
  if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0 ||
      FT_Select_Size(face, 0) != 0 || !SaneStrike(face))
    return std::nullopt;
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
    if (!SaneGlyph(slot, pixels)) return std::nullopt;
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

std::vector<QByteArray> BitmapStrikesAsBdf(const char* path) {
  const std::vector<FT_Byte> file = ReadFontFile(path);
  if (file.empty()) return {};
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return {};
  std::vector<QByteArray> strikes;
  bool sane = true;
  for (FT_Long strike = 0, count = 1; sane && strike < count; ++strike) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, file.data(), FT_Long(file.size()), strike, &face) != 0) {
      sane = false;
      break;
    }
    count = face->num_faces;
    const std::optional<QByteArray> bdf = StrikeAsBdf(face);
    FT_Done_Face(face);
    sane = Within(count, 1, kMostStrikes) && bdf;
    if (sane && !bdf->isEmpty()) strikes.push_back(*bdf);
  }
  FT_Done_FreeType(library);
  return sane ? strikes : std::vector<QByteArray>();
}

bool AddClassicDialogFont() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1;
  if (ratio != std::floor(ratio)) return false;
  bool added = false;
  for (const QByteArray& bdf : BitmapStrikesAsBdf(kDialogFontFile))
    if (QFontDatabase::addApplicationFontFromData(bdf) >= 0) added = true;
  return added;
}

}  // namespace vcl::qt
