#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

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
    rgb = rgb << 4 | std::uint32_t(digit);
  }
  return 0xFF000000 | rgb;
}

struct Header {
  int width = 0, height = 0, colors = 0, chars_per_pixel = 0;
};

Header ParseHeader(const char* line) {
  std::istringstream in(line);
  Header h;
  if (!(in >> h.width >> h.height >> h.colors >> h.chars_per_pixel)) Malformed("bad header");
  int hot_x = 0, hot_y = 0;
  if (in >> hot_x && !(in >> hot_y)) Malformed("bad hotspot in header");
  in.clear();
  std::string rest;
  if (in >> rest) Malformed("unexpected '" + rest + "' in header");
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

  const Header h = ParseHeader(line().data());
  const auto cpp = std::size_t(h.chars_per_pixel);

  std::map<std::string, std::uint32_t, std::less<>> colors;
  for (int i = 0; i < h.colors; ++i) {
    const std::string_view entry = line();
    if (entry.size() <= cpp) Malformed("short colour line");
    std::istringstream in{std::string(entry.substr(cpp))};
    std::string key, value, extra;
    if (!(in >> key >> value) || key != "c" || in >> extra)
      Malformed("colour line '" + std::string(entry) + "' is not '<chars> c <colour>'");
    if (!colors.emplace(std::string(entry.substr(0, cpp)), ParseColor(value)).second)
      Malformed("colour defined twice");
  }

  TPicture picture;
  picture.width_ = h.width;
  picture.height_ = h.height;
  for (int y = 0; y < h.height; ++y) {
    const std::string_view row = line();
    if (row.size() != std::size_t(h.width) * cpp) Malformed("row of the wrong length");
    for (std::size_t x = 0; x < row.size(); x += cpp) {
      const auto found = colors.find(row.substr(x, cpp));
      if (found == colors.end()) Malformed("pixel of an undefined colour");
      picture.pixels_.push_back(found->second);
    }
  }
  return picture;
}

}  // namespace vcl
