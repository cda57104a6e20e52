/*
 * Builds a WAV file in memory by appending little-endian fields to one byte vector, so the order
 * of the calls is the file layout.
 */
#include "Wav.h"

#include <string_view>

namespace assetgen {
namespace {

void put16(std::vector<std::uint8_t>& o, std::uint32_t v) {
  o.push_back(static_cast<std::uint8_t>(v & 0xff));
  o.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  put16(o, v & 0xffff);
  put16(o, v >> 16);
}

void tag(std::vector<std::uint8_t>& o, std::string_view t) {
  for (char ch : t) o.push_back(static_cast<std::uint8_t>(ch));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int rate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> o;
  o.reserve(44 + dataBytes);
  tag(o, "RIFF");
  // The size leaves out the 8 bytes up to and including this field: two samples give 36 + 4 = 40
  // in a 48-byte file.
  put32(o, 36 + dataBytes);
  tag(o, "WAVE");
  tag(o, "fmt ");
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, static_cast<std::uint32_t>(rate));
  // Bytes per second, two per mono sample: 44100 gives 88200.
  put32(o, static_cast<std::uint32_t>(rate) * 2);
  put16(o, 2);
  put16(o, 16);
  tag(o, "data");
  put32(o, dataBytes);
  for (std::int16_t s : samples) put16(o, static_cast<std::uint16_t>(s));
  return o;
}

}  // namespace assetgen
