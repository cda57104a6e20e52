/*
 * Converts a canvas to packed bytes and has stb encode them as a PNG, gathered in memory through a
 * callback.
 */
#include "PngEncode.h"

#include <stb/stb_image_write.h>

#include <stdexcept>

namespace assetgen {
namespace {

// Appends each chunk at the end, so the encoder may deliver the file in several calls.
void append(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Canvas& c, int channels) {
  const std::vector<std::uint8_t> pixels = c.toBytes(channels);
  std::vector<std::uint8_t> out;
  if (!stbi_write_png_to_func(append, &out, c.width(), c.height(), channels, pixels.data(),
                              c.width() * channels)) {
    throw std::runtime_error("PNG encoding failed");
  }
  return out;
}

}  // namespace assetgen
