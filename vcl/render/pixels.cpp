/*
 * Packs a colour's channels into one number: pure red becomes 0xff0000.
 */
#include "vcl/render/pixels.h"

namespace vcl::render {

std::uint32_t ToPixel(TColor color) {
  return std::uint32_t(RedOf(color) << 16 | GreenOf(color) << 8 | BlueOf(color));
}

}  // namespace vcl::render
