#pragma once
// A window's pixels as the display takes them: 0x00RRGGBB, row by row, no padding
// (XRGB8888, what a depth-24 ZPixmap and wl_shm's XRGB8888 take on little-endian).

#include <cstdint>
#include <vector>

#include "vcl/types.h"

namespace vcl::render {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;

  void Resize(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    data.assign(std::size_t(width) * std::size_t(height), 0);
  }
  std::uint32_t At(int x, int y) const { return data[std::size_t(y) * std::size_t(width) + x]; }
};

// A TColor (system colours resolved) as a pixel.
std::uint32_t ToPixel(TColor color);

}  // namespace vcl::render
