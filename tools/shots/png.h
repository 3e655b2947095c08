#pragma once
// Writes pixels as a PNG file: 8-bit RGB, one zlib stream.

#include <string>

#include "vcl/render/pixels.h"

namespace shots {

bool WritePng(const std::string& path, const vcl::render::Pixels& pixels);

}  // namespace shots
