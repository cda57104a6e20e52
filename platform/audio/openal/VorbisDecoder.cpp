/*
 * Decodes an in-memory Ogg Vorbis stream to one channel of 16-bit samples with libvorbisfile. The
 * library pulls its bytes through callbacks that share one Cursor; each decoded block is checked
 * against the length limit and the first section's channel count, then averaged to mono and
 * appended. A refused stream leaves the output empty and the reason in `error`.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/audio/openal/WavDecoder.h"

namespace ow {

namespace {

// The bytes in memory as the reference decoder's file.
struct Cursor {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

std::size_t readFrom(void* to, std::size_t size, std::size_t count, void* source) {
  auto* c = static_cast<Cursor*>(source);
  if (size == 0) return 0;
  // Whole items only: with 10 bytes left, a request for 5 items of 4 bytes copies 2. The
  // subtraction cannot wrap, because `at` never passes the end of the span.
  const std::size_t n = std::min(count, (c->bytes.size() - c->at) / size);
  if (n == 0) return 0;  // an empty span may have no data pointer at all
  std::memcpy(to, c->bytes.data() + c->at, n * size);
  c->at += n * size;
  return n;
}

int seekIn(void* source, ogg_int64_t offset, int whence) {
  auto* c = static_cast<Cursor*>(source);
  const ogg_int64_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<ogg_int64_t>(c->at)
                                                : static_cast<ogg_int64_t>(c->bytes.size());
  const ogg_int64_t to = base + offset;
  // The very end is a valid target, as the library seeks there to learn the length from tellIn. A
  // refused seek leaves the position alone.
  if (to < 0 || to > static_cast<ogg_int64_t>(c->bytes.size())) return -1;
  c->at = static_cast<std::size_t>(to);
  return 0;
}

long tellIn(void* source) { return static_cast<long>(static_cast<Cursor*>(source)->at); }

}  // namespace

bool decodeVorbis(std::span<const std::uint8_t> bytes, PcmSound& out, std::string& error) {
  out = {};
  Cursor cursor{bytes};
  OggVorbis_File file;
  const ov_callbacks callbacks{readFrom, seekIn, nullptr, tellIn};
  if (const int code = ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks); code != 0) {
    error = "not an Ogg Vorbis sound (error " + std::to_string(code) + ")";
    return false;
  }
  // Declared after a successful open, so every later return clears the decoder, and does so while
  // `cursor` and `file` still exist.
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&file};
  const vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000) {
    error = info ? "an Ogg Vorbis sound of " + std::to_string(info->channels) + " channels at " +
                       std::to_string(info->rate) + " Hz"
                 : "an Ogg Vorbis sound without its header";
    return false;
  }
  const int channels = info->channels;
  const int rate = static_cast<int>(info->rate);
  // Decoded a block at a time and mixed down to one channel, within the longest sound we play.
  const std::size_t limit = static_cast<std::size_t>(rate) * kMaxVorbisSeconds;
  std::int16_t block[4096];
  int section = 0;
  for (;;) {
    // Asks for little-endian, 2-byte, signed samples. The result counts bytes: a full block of
    // 8192 is 2048 stereo frames or 4096 mono ones.
    const long got = ov_read(&file, reinterpret_cast<char*>(block), sizeof block, 0, 2, 1, &section);
    if (got == OV_HOLE) continue;  // a gap in the stream: the decoder goes on after it
    if (got < 0) {
      out = {};
      error = "a damaged Ogg Vorbis sound (error " + std::to_string(got) + ")";
      return false;
    }
    if (got == 0) break;
    const std::size_t frames = static_cast<std::size_t>(got) / (2 * static_cast<std::size_t>(channels));
    if (out.samples.size() + frames > limit) {
      out = {};
      error = "the sound is longer than " + std::to_string(kMaxVorbisSeconds) + " seconds";
      return false;
    }
    // A stream may change its channel count between sections: only the first's is taken.
    if (ov_info(&file, section) == nullptr || ov_info(&file, section)->channels != channels) {
      out = {};
      error = "an Ogg Vorbis sound whose channels change";
      return false;
    }
    for (std::size_t i = 0; i < frames; ++i) {
      // Added as int, so two samples of 32767 make 65534 and halve back to 32767 without overflow.
      const int s = channels == 2 ? (block[2 * i] + block[2 * i + 1]) / 2 : block[i];
      out.samples.push_back(static_cast<std::int16_t>(s));
    }
  }
  out.sampleRate = rate;
  return true;
}

}  // namespace ow
