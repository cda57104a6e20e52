/*
 * Turns sound files into mono 16-bit samples: readSoundFile loads the bytes, decodeSound picks the
 * decoder by the leading tag, and decodeWav walks the RIFF chunks itself. The walk skips chunks it
 * does not know, needs the format chunk before the data chunk, and ends at the first data chunk.
 * What readFormat accepts is what the sample loop relies on for its step sizes and bounds.
 */
#include "platform/audio/openal/WavDecoder.h"

#include <optional>

#include "platform/scene/AssetReader.h"

namespace ow {

namespace {

std::uint32_t le16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t le32(const std::uint8_t* p) {
  // The top byte is widened to unsigned first: shifted by 24 as an int, a byte of 128 or more
  // would land in the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool is(const std::uint8_t* p, const char* tag) {
  return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

struct Format {
  std::uint32_t channels = 0;
  std::uint32_t rate = 0;
  std::uint32_t bits = 0;
  std::uint32_t blockAlign = 0;
};

constexpr std::uint32_t kPcm = 1;
constexpr std::uint32_t kExtensible = 0xfffe;

bool readFormat(const std::uint8_t* p, std::uint32_t size, Format& f, std::string& error) {
  // The fields read below end at byte 16, so a shorter chunk would be read past its end.
  if (size < 16) {
    error = "format chunk too short";
    return false;
  }
  std::uint32_t tag = le16(p);
  f.channels = le16(p + 2);
  f.rate = le32(p + 4);
  f.blockAlign = le16(p + 12);
  f.bits = le16(p + 14);
  // The extensible header carries the real format tag in the first two bytes of its GUID.
  if (tag == kExtensible && size >= 26) tag = le16(p + 24);
  if (tag != kPcm) {
    error = "not integer PCM (format " + std::to_string(tag) + ")";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = std::to_string(f.channels) + " channels (1 or 2 are played)";
    return false;
  }
  if (f.bits != 8 && f.bits != 16) {
    error = std::to_string(f.bits) + "-bit samples (8 or 16 are played)";
    return false;
  }
  if (f.rate < 1000 || f.rate > 384000) {
    error = "sample rate " + std::to_string(f.rate) + " out of range";
    return false;
  }
  // Leaves only block sizes 1, 2 and 4 (16-bit stereo: 2 * 16 / 8 = 4), so decodeWav never divides
  // by zero and both channels' samples lie inside their frame.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "block size " + std::to_string(f.blockAlign) + " does not fit the format";
    return false;
  }
  return true;
}

std::int32_t sampleAt(const std::uint8_t* p, std::uint32_t bits) {
  // Centred on 128 and scaled to 16 bits: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (bits == 8) return (static_cast<std::int32_t>(p[0]) - 128) << 8;  // 8-bit WAV is unsigned
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(le16(p)));
}

}  // namespace

bool decodeWav(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error) {
  out = {};
  const std::uint8_t* b = bytes.data();
  const std::size_t n = bytes.size();
  if (n < 12 || !is(b, "RIFF") || !is(b + 8, "WAVE")) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  std::optional<Format> format;
  std::size_t at = 12;
  // Each turn needs a whole 8-byte chunk header. A 5-byte chunk at 12 has its body at 20 and, with
  // the padding byte, the next header at 26.
  while (at + 8 <= n) {
    const std::uint8_t* chunk = b + at;
    const std::uint32_t size = le32(chunk + 4);
    const std::size_t bodyAt = at + 8;
    const std::size_t room = n - bodyAt;
    if (is(chunk, "fmt ")) {
      if (size > room) {
        error = "format chunk runs past the end of the file";
        return false;
      }
      Format f;
      if (!readFormat(b + bodyAt, size, f, error)) return false;
      format = f;
    } else if (is(chunk, "data")) {
      if (!format) {
        error = "sound data before its format";
        return false;
      }
      const std::size_t have = size < room ? size : room;  // a cut-off file keeps what is there
      // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
      const std::size_t frames = have / format->blockAlign;
      const std::uint32_t step = format->bits / 8;
      out.sampleRate = static_cast<int>(format->rate);
      out.samples.resize(frames);
      const std::uint8_t* p = b + bodyAt;
      for (std::size_t i = 0; i < frames; ++i, p += format->blockAlign) {
        std::int32_t s = sampleAt(p, format->bits);
        if (format->channels == 2) s = (s + sampleAt(p + step, format->bits)) / 2;
        out.samples[i] = static_cast<std::int16_t>(s);
      }
      return true;
    }
    // Chunks are padded to an even size.
    at = bodyAt + static_cast<std::size_t>(size) + (size & 1u);
  }
  error = format ? "no sound data" : "no format chunk";
  return false;
}

bool decodeSound(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error) {
  // Whatever lacks the Ogg tag, even an empty input, goes to decodeWav, whose error then describes
  // it.
  const bool ogg = bytes.size() >= 4 && is(bytes.data(), "OggS");
  return ogg ? decodeVorbis(bytes, out, error) : decodeWav(bytes, out, error);
}

bool readSoundFile(const AssetReader& reader, const std::filesystem::path& file, PcmSound& out,
                   std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!reader.read(file.string(), bytes, error, kMaxSoundFileBytes)) return false;
  return decodeSound(bytes, out, error);
}

}  // namespace ow
