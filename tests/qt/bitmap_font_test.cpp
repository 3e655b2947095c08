// The bitmap dialog face is read only from a sane file: anything else falls back as a
// missing file does, at once.

#include "vcl/qt/bitmap_font.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vcl::qt::BitmapStrikesAsBdf;

// The header fields of a one-strike Windows bitmap font file (version 2) that a case
// changes.
struct Header {
  // The defaults make a header the reader accepts, and they agree with each other: 8 points at 96
  // dots per inch are about 11 pixels. A case overrides just what it wants to break.
  std::uint16_t points = 8;
  std::uint16_t pixel_height = 11;
  std::uint16_t ascent = 9;
  std::uint8_t glyph_width = 6;
};

// Stores the low byte first, as the format asks: 0x0200 becomes 00 02. The caller must have sized
// the buffer, as nothing here checks the offset.
void Put16(std::vector<char>& out, std::size_t at, unsigned value) {
  out[at] = char(value & 0xff);
  out[at + 1] = char((value >> 8) & 0xff);
}

void Put32(std::vector<char>& out, std::size_t at, unsigned value) {
  Put16(out, at, value & 0xffff);
  Put16(out, at + 2, value >> 16);
}

// Two characters, 'A' and 'B', each a filled box of the glyph width.
std::vector<char> FontFile(const Header& header) {
  constexpr unsigned kFirst = 'A', kLast = 'B', kTable = 118;
  constexpr unsigned kEntries = kLast - kFirst + 2;  // the last one ends the table
  // Rows are padded to whole bytes: a width of 6 takes 1 byte, a width of 250 takes 32.
  const unsigned columns = (header.glyph_width + 7u) / 8u;
  const unsigned glyph_bytes = columns * header.pixel_height;
  const unsigned name_at = kTable + kEntries * 4;
  const std::string name = "Crafted Sans";
  // The extra byte is the name's terminating zero. With the defaults the name starts at 118 + 3 *
  // 4 = 130, the bits start at 130 + 12 + 1 = 143, and the file is 143 + 2 * 11 = 165 bytes long.
  const unsigned bits_at = name_at + unsigned(name.size()) + 1;
  // Zero-filled, so header fields not written below, and the end of the name, need no code of
  // their own.
  std::vector<char> out(bits_at + glyph_bytes * (kEntries - 1), '\0');
  Put16(out, 0, 0x0200);
  Put32(out, 2, unsigned(out.size()));
  Put16(out, 68, header.points);
  Put16(out, 70, 96);
  Put16(out, 72, 96);
  Put16(out, 74, header.ascent);
  Put16(out, 83, 400);
  Put16(out, 88, header.pixel_height);
  Put16(out, 91, header.glyph_width);
  Put16(out, 93, header.glyph_width);
  out[95] = char(kFirst);
  out[96] = char(kLast);
  out[97] = 0;
  out[98] = 0;
  Put16(out, 99, columns);
  Put32(out, 105, name_at);
  Put32(out, 113, bits_at);
  for (unsigned entry = 0; entry < kEntries; ++entry) {
    Put16(out, kTable + entry * 4, entry + 1 < kEntries ? header.glyph_width : 0);
    // The closing entry has width 0 and points just past the last glyph, at the end of the file.
    // Offsets are 16 bits wide here, which holds for these sizes: the widest case ends at 143 + 2
    // * 352 = 847.
    Put16(out, kTable + entry * 4 + 2, bits_at + entry * glyph_bytes);
  }
  std::copy(name.begin(), name.end(), out.begin() + name_at);
  std::fill(out.begin() + bits_at, out.end(), char(0xff));
  return out;
}

class BitmapFontTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::vector<char>& bytes) {
    const std::string path = Path(name);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the path is handed to the reader.
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return path;
  }
  std::string Path(const std::string& name) const {
    return dir_.filePath(name.c_str()).toStdString();
  }

  // Removed with its contents when the fixture is destroyed, so each test starts with an empty
  // folder.
  QTemporaryDir dir_;
};

TEST_F(BitmapFontTest, ASaneFileGivesItsStrikeWithEveryGlyph) {
  const std::vector<QByteArray> strikes =
      BitmapStrikesAsBdf(Write("good.fnt", FontFile({})).c_str());
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_TRUE(strikes[0].contains("FAMILY_NAME \"Crafted Sans\"")) << strikes[0].toStdString();
  EXPECT_TRUE(strikes[0].contains("PIXEL_SIZE 11")) << strikes[0].toStdString();
  EXPECT_TRUE(strikes[0].contains("CHARS 2")) << strikes[0].toStdString();
}

TEST_F(BitmapFontTest, AHeaderOutOfBoundsIsTakenAsAMissingFile) {
  struct Case {
    const char* what;
    Header header;
  };
  // Each case spoils one thing and leaves the other fields at their accepted defaults. The 200
  // pixel strike also raises points and ascent so that they fit each other, which leaves the size
  // as the reason to refuse it.
  const Case cases[] = {
      {"0 points", {.points = 0}},
      {"0 pixels high", {.pixel_height = 0}},
      {"a size no screen font has", {.points = 150, .pixel_height = 200, .ascent = 160}},
      {"an ascent below the glyphs' bottom", {.ascent = 60}},
      {"glyphs far wider than the strike is high", {.glyph_width = 250}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(BitmapStrikesAsBdf(Write("bad.fnt", FontFile(c.header)).c_str()).empty()) << c.what;
}

TEST_F(BitmapFontTest, OnlyARegularFileOfAFontsSizeIsRead) {
  // Both are asserted, because a path that could not be made would count as a missing file and its
  // case would pass without testing anything.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(Path("folder").c_str(), 0700), 0);
  // The paths fail in different ways: /dev/zero never ends, "huge" is a regular file of 4 MiB, and
  // "noise" has a modest size but no valid header.
  const std::string cases[] = {
      Path("missing"),
      Path("fifo"),  // opening it to read would wait for a writer for ever
      Path("folder"),
      "/dev/zero",
      Write("empty", {}),
      Write("huge", std::vector<char>(4 << 20, '\0')),
      Write("noise", std::vector<char>(4096, '\x5a')),
  };
  for (const std::string& path : cases)
    EXPECT_TRUE(BitmapStrikesAsBdf(path.c_str()).empty()) << path;
}

TEST_F(BitmapFontTest, WinesDialogFaceGivesItsThreeStrikes) {
  const char* path = "/usr/share/wine/fonts/sserife.fon";
  struct stat file {};
  // The file belongs to a system package, so its absence skips the test and does not fail it.
  if (stat(path, &file) != 0) GTEST_SKIP() << "fonts-wine is not installed";
  EXPECT_EQ(BitmapStrikesAsBdf(path).size(), 3u);
}

}  // namespace
