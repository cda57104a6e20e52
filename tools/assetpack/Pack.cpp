/*
 * Turns a folder of generated assets into a smaller set, one file at a time, and brings the target
 * folder in line with it. The folder walk reads each source file and lets its extension choose
 * between the sound encoder, the picture encoder and a plain copy; an encoder that declines also
 * ends in a plain copy. Results are compared with what the target already holds, so only changed
 * files are written. Stale files are deleted only after the whole source has been walked, because
 * the names collected on the way decide what may stay.
 */
#include "Pack.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <system_error>

namespace ow::pack {

namespace {

std::uint32_t le32(const Bytes& b, std::size_t at) {
  // The top byte is widened before the shift, since 0x80 or more moved up 24 bits does not fit a
  // signed int. The bytes 44 AC 00 00 give 44100. The caller must make sure that four bytes are
  // there.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t le16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct Pcm {
  int channels = 0;
  long rate = 0;
  std::vector<std::int16_t> samples;  // interleaved
};

// Walks the chunks until it meets the samples, skipping those it does not know. On success there
// are one or two channels, which the encoder relies on when it divides by them.
bool parseWav(const Bytes& b, Pcm& out, std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le32(b, at + 4);
    const std::size_t body = at + 8;
    // Compared by subtraction, as adding a huge size to the position could wrap around. The loop
    // condition keeps `body` within the file, so the difference is not negative.
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    // The 16 bytes asked for here cover the last field read, the sample width at offsets 14 and
    // 15.
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      if (le16(b, body) != 1 || le16(b, body + 14) != 16) {
        error = "not 16-bit integer PCM";
        return false;
      }
      out.channels = le16(b, body + 2);
      out.rate = static_cast<long>(le32(b, body + 4));
      haveFormat = out.channels == 1 || out.channels == 2;
      if (!haveFormat) {
        error = "neither one nor two channels";
        return false;
      }
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!haveFormat) {
        error = "the samples come before their format";
        return false;
      }
      // An odd last byte is dropped: 7 bytes make 3 samples.
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(le16(b, body + 2 * i));
      return true;
    }
    // Chunks are padded to an even length that their size does not include. A chunk at 12 with 5
    // bytes has its body at 20, and the next one starts at 26.
    at = body + size + (size & 1);
  }
  error = "no samples";
  return false;
}

void append(Bytes& to, const unsigned char* p, long n) { to.insert(to.end(), p, p + n); }

}  // namespace

std::optional<Bytes> soundAsVorbis(const Bytes& wav, float quality, std::uint32_t serial,
                                   std::string& error) {
  Pcm pcm;
  if (!parseWav(wav, pcm, error)) return std::nullopt;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, pcm.channels, pcm.rate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "the encoder refuses " + std::to_string(pcm.channels) + " channels at " +
            std::to_string(pcm.rate) + " Hz";
    return std::nullopt;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  // A serial of the file's own, not a random one, so a second run writes the same bytes.
  ogg_stream_init(&stream, static_cast<int>(serial));

  Bytes out;
  ogg_page page;
  ogg_packet packet;
  {
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces the three headers out even if their page is not full, so the sound's packets
    // begin on a fresh page as Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
      append(out, page.header, page.header_len);
      append(out, page.body, page.body_len);
    }
  }
  const long frames = static_cast<long>(pcm.samples.size()) / pcm.channels;
  constexpr long kChunk = 4096;
  bool ended = false;
  // Ends when the last page has come out, not when the samples run out. 10000 frames go in as
  // 4096, 4096 and 1808; the next round has none left and announces the end, which lets the
  // encoder release what it still holds.
  for (long done = 0; !ended;) {
    const long n = std::min(kChunk, frames - done);
    if (n > 0) {
      // The encoder wants one array per channel, so the interleaved samples are pulled apart: in
      // stereo, frame 4101 on the right is sample 8203. Dividing by 32768 maps -32768 to -1 and
      // keeps 32767 just below 1.
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int c = 0; c < pcm.channels; ++c)
          buffer[c][i] = pcm.samples[static_cast<std::size_t>((done + i) * pcm.channels + c)] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the sound
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        // A page points into the stream's own memory, so it is copied out before the next call
        // reuses that memory.
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append(out, page.header, page.header_len);
          append(out, page.body, page.body_len);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  // Torn down in reverse order of setup; the info goes last because the encoder state refers to
  // it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::optional<Bytes> pictureAsJpeg(const Bytes& png, int quality) {
  int w = 0, h = 0, n = 0;
  // The header alone settles whether the picture has exactly three channels, before any pixels are
  // decoded. Grey pictures are declined as well as those with alpha.
  if (!stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n) || n != 3)
    return std::nullopt;
  unsigned char* rgb = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 3);
  if (!rgb) return std::nullopt;
  Bytes out;
  // The writer hands over the JPEG in pieces, and each call appends one to `out` through the
  // context pointer.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* to = static_cast<Bytes*>(context);
        append(*to, static_cast<const unsigned char*>(data), size);
      },
      &out, w, h, 3, rgb, quality);
  stbi_image_free(rgb);
  if (out.empty()) return std::nullopt;
  return out;
}

Packed packFile(const std::filesystem::path& relative, const Bytes& bytes, const Choices& choices) {
  const std::string ext = relative.extension().string();
  const std::string stem = relative.stem().string();
  if (ext == ".wav") {
    std::string error;
    // The serial is the name's own sum: the same file always gets the same bytes.
    std::uint32_t serial = 2166136261u;
    // The path is taken with forward slashes, so the platform does not change the serial. The
    // unsigned cast stops bytes above 127 from being sign-extended, and the product wraps at 32
    // bits.
    for (char c : relative.generic_string()) serial = (serial ^ static_cast<unsigned char>(c)) * 16777619u;
    if (auto ogg = soundAsVorbis(bytes, choices.soundQuality, serial, error))
      return {std::filesystem::path(relative).replace_extension(".ogg"), std::move(*ogg)};
  } else if (ext == ".png" && stem.rfind("light_volume", 0) != 0) {
    // A JPEG that is no smaller than its PNG is thrown away, and the picture keeps its name and
    // bytes.
    if (auto jpg = pictureAsJpeg(bytes, choices.pictureQuality); jpg && jpg->size() < bytes.size())
      return {std::filesystem::path(relative).replace_extension(".jpg"), std::move(*jpg)};
  }
  return {relative, bytes};
}

namespace {
// An empty file is a success with no bytes; false means it could not be opened or read.
bool readAll(const std::filesystem::path& file, Bytes& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}
}  // namespace

bool packFolder(const std::filesystem::path& from, const std::filesystem::path& to, const Choices& choices,
                Summary& summary, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::set<fs::path> made;
  // An error while walking ends the loop quietly and is reported after it.
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path relative = fs::relative(it->path(), from, ec);
    Bytes bytes;
    if (ec || !readAll(it->path(), bytes)) {
      error = it->path().string() + " cannot be read";
      return false;
    }
    ++summary.filesIn;
    summary.bytesIn += bytes.size();
    Packed packed = packFile(relative, bytes, choices);
    const fs::path target = to / packed.name;
    // Normalised so that it compares equal to the path found again when the target is searched.
    made.insert(packed.name.lexically_normal());
    summary.bytesOut += packed.bytes.size();
    Bytes there;
    // A target that cannot be read counts as different and is written. An equal one is left
    // untouched, so its time stays as well.
    if (readAll(target, there) && there == packed.bytes) continue;
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.bytes.data()),
              static_cast<std::streamsize>(packed.bytes.size()));
    // Closed before the check, because a full disk may show only when the buffer is flushed.
    out.close();
    if (!out) {
      error = target.string() + " cannot be written";
      return false;
    }
    ++summary.written;
  }
  // Returning here also protects the target: after a walk cut short, `made` would lack names and
  // good files would look stale.
  if (ec) {
    error = from.string() + ": " + ec.message();
    return false;
  }
  // What an earlier run packed from a file that is no longer made goes too.
  std::vector<fs::path> stale;
  for (auto it = fs::recursive_directory_iterator(to, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && !made.count(fs::relative(it->path(), to, ec).lexically_normal()))
      stale.push_back(it->path());
  for (const auto& f : stale) fs::remove(f, ec);
  // A stamp beside the folder, touched whenever its contents change, for a build to depend on.
  const fs::path stamp = to.string() + ".stamp";
  if (summary.written > 0 || !stale.empty() || !fs::exists(stamp, ec)) {
    std::ofstream(stamp, std::ios::trunc) << summary.filesIn << " files\n";
    // The text may be the same as before, for instance when one file's content changed but the
    // count did not, so it is the time that carries the news.
    fs::last_write_time(stamp, fs::file_time_type::clock::now(), ec);
  }
  return true;
}

}  // namespace ow::pack
