#pragma once
#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// PNG file bytes for the canvas with 3 (RGB) or 4 (RGBA) channels.
std::vector<std::uint8_t> encodePng(const Canvas& c, int channels);

}  // namespace assetgen
