#pragma once
// A small PNG encoder: indexed colour, which is all pixel art needs.

#include <cstdint>
#include <vector>

#include "packaging/icons/image.h"

namespace packaging {

// Throws std::invalid_argument if the image has more than 256 colours.
std::vector<std::uint8_t> EncodePng(const TImage& image);

}  // namespace packaging
