#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

// A canonical 44-byte-header WAV: PCM, mono, 16-bit, at `rate` Hz.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int rate);

}  // namespace assetgen
