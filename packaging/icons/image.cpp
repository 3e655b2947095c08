#include "packaging/icons/image.h"

#include <cstddef>

namespace packaging {

namespace {

// The source index under the centre of target pixel `i` of `target` pixels.
int SourceIndex(int i, int target, int source) {
  return int((2 * std::int64_t(i) + 1) * source / (2 * std::int64_t(target)));
}

}  // namespace

TImage Scaled(const vcl::TPicture& source, int width, int height) {
  TImage image{width, height, {}};
  image.pixels.reserve(std::size_t(width) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    const int sy = SourceIndex(y, height, source.Height());
    for (int x = 0; x < width; ++x)
      image.pixels.push_back(source.Pixel(SourceIndex(x, width, source.Width()), sy));
  }
  return image;
}

}  // namespace packaging
