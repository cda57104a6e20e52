#pragma once
// Reads the game's sound files: RIFF/WAVE with integer PCM, 8 or 16 bits, mono or stereo, or
// Ogg Vorbis (how a download packs them). Whatever comes in, out comes one channel of 16-bit
// samples, because a sound placed in the world must be mono to be heard from where it is.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/AssetReader.h"

namespace ow {

struct PcmSound {
  int sampleRate = 0;
  std::vector<std::int16_t> samples;  // mono
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// False, with the reason in `error`, when the bytes are not a sound we can play. A data chunk
// cut short by the end of the file keeps the whole frames that are there.
bool decodeWav(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error);
// The same for Ogg Vorbis: false when the stream is not Vorbis, is damaged, or is longer than
// kMaxVorbisSeconds at its rate.
bool decodeVorbis(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error);
inline constexpr int kMaxVorbisSeconds = 600;
// A sound of either kind, told apart by its first bytes.
bool decodeSound(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error);
// The largest sound file read: minutes of CD-quality sound, far longer than any we ship.
inline constexpr std::uint64_t kMaxSoundFileBytes = std::uint64_t{64} << 20;
// The same, read from a file through `reader`; `error` names the file when it cannot be
// read (not a regular file, larger than kMaxSoundFileBytes).
bool readSoundFile(const AssetReader& reader, const std::filesystem::path& file, PcmSound& out,
                   std::string& error);

}  // namespace ow
