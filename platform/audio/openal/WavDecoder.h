#pragma once
// Reads the game's sound files: RIFF/WAVE with integer PCM, 8 or 16 bits, mono or stereo.
// Whatever comes in, out comes one channel of 16-bit samples, because a sound placed in the
// world must be mono to be heard from where it is.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace ow {

struct PcmSound {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;  // mono
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// False, with the reason in `error`, when the bytes are not a sound we can play. A data chunk
// cut short by the end of the file keeps the whole frames that are there.
bool decodeWav(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error);
bool readWavFile(const std::filesystem::path& file, PcmSound& out, std::string& error);

}  // namespace ow
