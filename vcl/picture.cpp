/*
 * Parses XPM lines into 32-bit pixels in one pass: the header, then the colour table, then the
 * pixel rows, all read through one cursor that only moves forward. The header's counts decide how
 * many lines are taken, and whatever follows the last row is not read. Malformed input ends in an
 * exception, so the caller gets a complete picture or none.
 */
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/graphics.h"

namespace vcl {

namespace {

[[noreturn]] void Malformed(const std::string& why) {
  throw std::invalid_argument("XPM: " + why);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Only "#RRGGBB" and "None": the pictures we draw need no colour names.
std::uint32_t ParseColor(const std::string& value) {
  if (value == "None" || value == "none") return 0x00000000;
  if (value.size() != 7 || value[0] != '#') Malformed("colour '" + value + "' is not #RRGGBB");
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < value.size(); ++i) {
    const int digit = HexDigit(value[i]);
    if (digit < 0) Malformed("colour '" + value + "' is not #RRGGBB");
    // Each digit shifts the earlier ones up four bits, so "#FF8000" gives 0xFF8000, and the return
    // adds full alpha.
    rgb = rgb << 4 | std::uint32_t(digit);
  }
  return 0xFF000000 | rgb;
}

// The words of a line; no stream, whose locale machinery would dwarf the program.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (true) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) return words;
    line.remove_prefix(start);
    // The last word has no blank after it: find_first_of then returns npos, which is cut to the
    // line's length.
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    words.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
}

int Number(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character it can't use, so "16x" is caught by the end check and
  // an overflowing number by the error code.
  if (error != std::errc() || end != word.data() + word.size()) Malformed("bad header");
  return value;
}

struct Header {
  int width = 0, height = 0, colors = 0, chars_per_pixel = 0;
};

// "width height colours chars-per-pixel", optionally followed by a hotspot.
Header ParseHeader(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 4) Malformed("bad header");
  if (words.size() == 5) Malformed("bad hotspot in header");
  if (words.size() > 6) Malformed("unexpected '" + std::string(words[6]) + "' in header");
  const Header h{Number(words[0]), Number(words[1]), Number(words[2]), Number(words[3])};
  if (words.size() == 6) {
    // The hotspot is checked for being numeric, then dropped.
    Number(words[4]);
    Number(words[5]);
  }
  if (h.width <= 0 || h.height <= 0 || h.colors <= 0 || h.chars_per_pixel <= 0)
    Malformed("header values must be positive");
  return h;
}

}  // namespace

TPicture TPicture::FromXpm(const char* const* lines) {
  // The array has no terminator: a null line is the only end of it we can see.
  std::size_t next = 0;
  auto line = [&]() -> std::string_view {
    if (lines == nullptr || lines[next] == nullptr) Malformed("too few lines");
    return lines[next++];
  };

  const Header h = ParseHeader(line());
  const auto cpp = std::size_t(h.chars_per_pixel);

  std::map<std::string, std::uint32_t, std::less<>> colors;
  for (int i = 0; i < h.colors; ++i) {
    const std::string_view entry = line();
    if (entry.size() <= cpp) Malformed("short colour line");
    // The key is cut off by length before splitting because it may itself be a blank: with one
    // character per pixel, "  c #FFFFFF" defines the colour of " ".
    const std::vector<std::string_view> words = Words(entry.substr(cpp));
    if (words.size() != 2 || words[0] != "c")
      Malformed("colour line '" + std::string(entry) + "' is not '<chars> c <colour>'");
    if (!colors.emplace(std::string(entry.substr(0, cpp)), ParseColor(std::string(words[1])))
             .second)
      Malformed("colour defined twice");
  }

  TPicture picture;
  picture.width_ = h.width;
  picture.height_ = h.height;
  for (int y = 0; y < h.height; ++y) {
    const std::string_view row = line();
    // A row 16 pixels wide at two characters per pixel must have exactly 32, so the substr below
    // always yields a full key.
    if (row.size() != std::size_t(h.width) * cpp) Malformed("row of the wrong length");
    for (std::size_t x = 0; x < row.size(); x += cpp) {
      // The map's std::less<> lets a string_view be looked up without building a string for each
      // pixel.
      const auto found = colors.find(row.substr(x, cpp));
      if (found == colors.end()) Malformed("pixel of an undefined colour");
      picture.pixels_.push_back(found->second);
    }
  }
  return picture;
}

}  // namespace vcl
