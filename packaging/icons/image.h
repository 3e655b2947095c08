#pragma once
// An icon image in memory, and nearest-neighbour scaling from the program's pictures.

#include <cstdint>
#include <vector>

#include "vcl/graphics.h"

namespace packaging {

struct TImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row
};

// Every pixel of the result is the source pixel under its centre, so pixel art
// stays crisp at any size and no blended colour appears.
TImage Scaled(const vcl::TPicture& source, int width, int height);

}  // namespace packaging
