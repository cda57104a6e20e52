/*
 * Turns picture files, or pixels already in memory, into mipmapped GL textures and keeps them by
 * texture handle for as long as they are asked for. Pixels go through texturePixels and mipChain
 * to upload. The first two touch neither GL nor the cache, so prefetch can run them on worker
 * threads, while the cache's other work belongs on the thread whose GL context is current. A
 * texture with no usable picture shares the checker's GL name, which is why deletions compare
 * against it. trim works in rounds, by a flag that get and prefetch set and trim clears.
 */
#include "platform/render/gl/TextureCache.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>

#include <stb/stb_image.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/scene/AssetReader.h"
#include "platform/scene/DebugLog.h"

namespace ow::gl {

namespace {

// Pictures are decoded on threads of their own, but where there are none (a browser page
// without shared memory) one after the other.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kDecodingThreads = false;
#else
constexpr bool kDecodingThreads = true;
#endif

// Sides are powers of two, at most kLargestSide: a poster a few metres off, in a view drawn at
// 720 lines or fewer, shows no more than that, and memory is short on a phone.
constexpr int kLargestSide = 512;

// Takes the power of two at or below n, or the next one when n is more than one and a half times
// that, then caps it. 96 gives 64 (192 is not above 192), 100 gives 128 (200 is above 192), and
// 800 goes up to 1024 before the cap makes it 512.
int powerOfTwoFor(int n) {
  int p = 1;
  while (p * 2 <= n) p *= 2;
  if (n > p && n * 2 > p * 3) p *= 2;  // more than half again: round up
  return std::min(p, kLargestSide);
}

// Bilinear resampling to another size (only used to reach power-of-two sides).
std::vector<std::uint8_t> resample(int w, int h, const std::vector<std::uint8_t>& src, int nw, int nh) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
  for (int y = 0; y < nh; ++y) {
    // The halves line up pixel centres instead of corners: from 3 rows to 2, row 0 samples at 0.25
    // and row 1 at 1.75. When enlarging, the first sample falls below 0 and the clamp holds it on
    // the edge row.
    float fy =
        std::clamp((static_cast<float>(y) + 0.5f) * static_cast<float>(h) / static_cast<float>(nh) - 0.5f,
                   0.0f, static_cast<float>(h - 1));
    int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, h - 1);
    float ty = fy - static_cast<float>(y0);
    for (int x = 0; x < nw; ++x) {
      float fx =
          std::clamp((static_cast<float>(x) + 0.5f) * static_cast<float>(w) / static_cast<float>(nw) - 0.5f,
                     0.0f, static_cast<float>(w - 1));
      int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, w - 1);
      float tx = fx - static_cast<float>(x0);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int xx, int yy) {
          return static_cast<float>(src[(static_cast<std::size_t>(yy) * static_cast<std::size_t>(w) +
                                         static_cast<std::size_t>(xx)) *
                                            4 +
                                        static_cast<std::size_t>(c)]);
        };
        // The four weights add up to 1, so v stays within 0 to 255 and the half added below rounds
        // it without overflowing the byte.
        float v = (at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) +
                  (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty;
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * 4 +
            static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v + 0.5f);
      }
    }
  }
  return out;
}

}  // namespace

bool decodeImage(std::span<const std::uint8_t> bytes, int& width, int& height,
                 std::vector<std::uint8_t>& rgba, std::string& error) {
  // stb_image takes the length as an int, so a longer buffer must be turned away before the cast
  // below.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "the picture is too large";
    return false;
  }
  // Our pictures are PNGs, or JPEGs where a download packs them smaller; the decoder would take
  // a dozen other kinds, a two-byte one among them for a picture of no pixels.
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr std::uint8_t kJpeg[] = {0xFF, 0xD8, 0xFF};
  auto startsWith = [&](const auto& signature) {
    return bytes.size() >= sizeof signature &&
           std::equal(std::begin(signature), std::end(signature), bytes.begin());
  };
  if (!startsWith(kPng) && !startsWith(kJpeg)) {
    error = "not a picture (no PNG or JPEG signature)";
    return false;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int channels = 0;
  // The header says how large the pixels will be; a few bytes may claim gigabytes.
  if (!stbi_info_from_memory(data, size, &width, &height, &channels)) {
    error = std::string("not a picture (") + stbi_failure_reason() + ")";
    return false;
  }
  if (width <= 0 || height <= 0) {
    error = "not a picture (no pixels)";
    return false;
  }
  // Both limits matter, and the product is taken in 64 bits. 8192x2048 is exactly 16777216 pixels
  // and passes; 8192x8192 keeps to the side limit but has too many pixels.
  if (width > kMaxPictureSide || height > kMaxPictureSide ||
      static_cast<std::int64_t>(width) * height > kMaxPicturePixels) {
    error = "the picture is " + std::to_string(width) + "x" + std::to_string(height) + ", larger than " +
            std::to_string(kMaxPictureSide) + " a side or " + std::to_string(kMaxPicturePixels) + " pixels";
    return false;
  }
  // The 4 asks for RGBA whatever the file holds, so the row length below is width times 4 and not
  // width times channels, which reports the file's own count.
  stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
  if (!pixels) {
    error = std::string("not a picture (") + stbi_failure_reason() + ")";
    return false;
  }
  std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  // Texture coordinates put v = 0 at the bottom of the picture.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + row * static_cast<std::size_t>(height - 1 - y),
                pixels + row * static_cast<std::size_t>(y), row);
  stbi_image_free(pixels);
  return true;
}

bool decodeImage(const AssetReader& reader, const std::string& file, int& width, int& height,
                 std::vector<std::uint8_t>& rgba, std::string& error) {
  std::vector<std::uint8_t> bytes;
  std::string cause;
  if (!reader.read(file, bytes, cause, kMaxPictureFileBytes)) {
    error = "cannot read the picture: " + cause;
    return false;
  }
  if (!decodeImage(bytes, width, height, rgba, cause)) {
    // The reader's reason already names the file, but the decoder sees only bytes, so this message
    // adds the name.
    error = "cannot read the picture \"" + file + "\": " + cause;
    return false;
  }
  return true;
}

MipChain mipChain(int width, int height, const std::vector<std::uint8_t>& rgba) {
  MipChain chain;
  int w = powerOfTwoFor(width), h = powerOfTwoFor(height);
  MipChain::Level top;
  top.width = w;
  top.height = h;
  top.rgba = (w == width && h == height) ? rgba : resample(width, height, rgba, w, h);
  // Alpha of 250 and up counts as opaque; a single pixel at 249 marks the whole chain translucent.
  // The test runs on the resampled pixels, the ones that will be drawn.
  for (std::size_t i = 3; i < top.rgba.size(); i += 4)
    if (top.rgba[i] < 250) {
      chain.translucent = true;
      break;
    }
  chain.levels.push_back(std::move(top));
  while (chain.levels.back().width > 1 || chain.levels.back().height > 1) {
    // This refers into the vector, so it must not be used after the push_back at the end of the
    // loop, which may move the levels.
    const MipChain::Level& up = chain.levels.back();
    MipChain::Level next;
    next.width = std::max(1, up.width / 2);
    next.height = std::max(1, up.height / 2);
    next.rgba.resize(static_cast<std::size_t>(next.width) * static_cast<std::size_t>(next.height) * 4);
    for (int y = 0; y < next.height; ++y)
      for (int x = 0; x < next.width; ++x)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              // A side already down to 1 has no second pixel, so the clamp takes the same one
              // twice. In a 4x1 level each pixel is counted twice and the divisor can stay 4.
              int sx = std::min(x * 2 + dx, up.width - 1), sy = std::min(y * 2 + dy, up.height - 1);
              sum += up.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(up.width) +
                              static_cast<std::size_t>(sx)) *
                                 4 +
                             static_cast<std::size_t>(c)];
            }
          next.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(next.width) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    chain.levels.push_back(std::move(next));
  }
  return chain;
}

// Needs a current GL context. Both built-in textures count in bytes_ from the start and trim
// leaves them there: 4 bytes for the white pixel, 21844 for the checker with its seven levels.
TextureCache::TextureCache() {
  white_ = upload(mipChain(1, 1, {255, 255, 255, 255}));
  // The missing-texture checker: 8 by 8 cells.
  std::vector<std::uint8_t> cells(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      bool on = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &cells[static_cast<std::size_t>(y * 64 + x) * 4];
      p[0] = on ? 255 : 0;
      p[1] = 0;
      p[2] = on ? 255 : 0;
      p[3] = 255;
    }
  checker_ = upload(mipChain(64, 64, cells));
}

// Needs the GL context still current. Entries that borrowed the checker's name are skipped, so
// that it is deleted once, at the end.
TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.gpu.id != checker_.id) glDeleteTextures(1, &e.gpu.id);
  glDeleteTextures(1, &white_.id);
  glDeleteTextures(1, &checker_.id);
}

// One sampler state for every texture, for the same reason as the power-of-two sides.
GpuTexture TextureCache::upload(const MipChain& chain) {
  GpuTexture t;
  t.width = chain.levels.front().width;
  t.height = chain.levels.front().height;
  t.translucent = chain.translucent;
  glGenTextures(1, &t.id);
  // Replaces whatever was bound on the active texture unit and does not put it back, so a get that
  // makes a texture while drawing changes the caller's binding.
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The whole chain's storage at once, in the size it keeps: set aside level by level, the
  // driver lays the texture out once for the first level and again at the first draw.
  glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(chain.levels.size()), GL_RGBA8, t.width, t.height);
  // The storage cannot change its size any more, so the levels must match what GL derives: half
  // the level above, rounded down, at least 1. mipChain builds them by the same rule.
  for (std::size_t i = 0; i < chain.levels.size(); ++i) {
    const MipChain::Level& l = chain.levels[i];
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), 0, 0, l.width, l.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    l.rgba.data());
    bytes_ += l.rgba.size();
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Bilinear within the nearest mip level: most of the look of trilinear at less cost.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  return t;
}

// Index in the high half, generation in the low: index 3 with generation 2 gives 0x300000002. The
// same index under another generation is therefore a different entry.
std::uint64_t TextureCache::keyOf(const Texture& t) {
  return (static_cast<std::uint64_t>(t.handleIndex()) << 32) | t.handleGeneration();
}

bool texturePixels(const AssetReader& reader, const Texture& t, int& width, int& height,
                   const std::vector<std::uint8_t>*& pixels, std::vector<std::uint8_t>& decoded,
                   std::string& error) {
  // Pixels in memory win over the file, but only if the buffer covers width times height; a
  // shorter one falls through to the file. The pointer then leads into the texture itself, which
  // must outlive its use.
  if (t.pixelsLoaded && t.width > 0 && t.height > 0 &&
      t.rgba.size() >= static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4) {
    width = t.width;
    height = t.height;
    pixels = &t.rgba;
    return true;
  }
  if (t.placeholder || t.file.empty()) {
    error = "there is no picture \"" + t.path() + "\"";
    return false;
  }
  if (!decodeImage(reader, t.file, width, height, decoded, error)) return false;
  pixels = &decoded;
  return true;
}

// Static and free of GL calls, so that several threads can run it at once, each with its own
// output.
bool TextureCache::load(const AssetReader& reader, const Texture& t, MipChain& out, std::string& error) {
  int w = 0, h = 0;
  const std::vector<std::uint8_t>* pixels = nullptr;
  std::vector<std::uint8_t> decoded;
  if (!texturePixels(reader, t, w, h, pixels, decoded, error)) return false;
  out = mipChain(w, h, *pixels);
  return true;
}

// The reference must still lead to a texture, as its key is read from it. A failure is stored too,
// with the checker, so later calls find the entry and neither decode nor warn again until trim
// drops it.
void TextureCache::add(const Ref<Texture>& ref, bool ok, const MipChain& chain, const std::string& error,
                       DebugLog* log) {
  Entry e;
  e.source = ref;
  if (ok) {
    e.gpu = upload(chain);
  } else {
    if (log) log->warning(error + "; showing a placeholder");
    e.gpu = checker_;
  }
  entries_.emplace(keyOf(*ref.get()), std::move(e));
}

// The returned reference stays valid while other textures are added, since an unordered_map does
// not move its elements, but not past a trim that erases the entry.
const GpuTexture& TextureCache::get(const Ref<Texture>& ref, DebugLog* log) {
  Texture* t = ref.get();
  if (!t) return white_;
  std::uint64_t key = keyOf(*t);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.asked = true;
    return it->second.gpu;
  }
  if (!t->pixelsLoaded && (t->placeholder || t->file.empty())) {
    // A texture with nothing to load gets the checker without a warning, unlike one whose picture
    // fails to decode.
    entries_.emplace(key, Entry{ref, checker_});
  } else {
    MipChain chain;
    std::string error;
    bool ok = load(*reader_, *t, chain, error);
    add(ref, ok, chain, error, log);
  }
  return entries_.at(key).gpu;
}

void TextureCache::prefetch(const std::vector<Ref<Texture>>& textures, DebugLog* log) {
  struct Job {
    Ref<Texture> ref;
    MipChain chain;
    std::string error;
    bool ok = false;
  };
  std::vector<Job> jobs;
  for (const Ref<Texture>& ref : textures) {
    Texture* t = ref.get();
    if (!t || (!t->pixelsLoaded && (t->placeholder || t->file.empty()))) continue;
    if (auto it = entries_.find(keyOf(*t)); it != entries_.end()) {
      it->second.asked = true;
      continue;
    }
    // The same texture may be listed twice; a second job would decode it again, and its upload
    // would be lost when emplace keeps the first entry.
    if (std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.ref.get() == t; })) continue;
    jobs.push_back({ref, {}, {}, false});
  }
  if (jobs.size() < 2) return;  // one picture is decoded where it is needed
  // A few at a time, so the decoded pictures waiting for upload stay few.
  const std::size_t group = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8);
  // hardware_concurrency may return 0, which the clamp turns into 2. With 20 jobs and groups of 8
  // the rounds are 0 to 7, 8 to 15 and 16 to 19.
  for (std::size_t start = 0; start < jobs.size(); start += group) {
    std::size_t end = std::min(jobs.size(), start + group);
    std::vector<std::thread> workers;
    for (std::size_t i = start; i < end; ++i) {
      // Each worker writes only to its own job. The references hold because the list is complete
      // before the first thread starts and the threads are joined within the round.
      auto decode = [&job = jobs[i], &from = *reader_] {
        job.ok = load(from, *job.ref.get(), job.chain, job.error);
      };
      if (kDecodingThreads)
        workers.emplace_back(decode);
      else
        decode();
    }
    for (auto& w : workers) w.join();
    // Uploading waits for the join and runs on the calling thread, which has the GL context.
    for (std::size_t i = start; i < end; ++i) {
      add(jobs[i].ref, jobs[i].ok, jobs[i].chain, jobs[i].error, log);
      jobs[i].chain = {};
    }
  }
#ifdef __GLIBC__
  // The decoded pictures are gone; hand their memory back instead of keeping it resident in
  // the decoding threads' heaps.
  malloc_trim(0);
#endif
}

void TextureCache::trim() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A survivor has its flag cleared below, so it must be asked for again before the next trim to
    // stay.
    if (!it->second.source.present() || !it->second.asked) {
      if (it->second.gpu.id != checker_.id) {
        glDeleteTextures(1, &it->second.gpu.id);
        // 16/3 is 4 bytes a pixel times the 4/3 of a square mip chain. For 512x512 that is
        // 1398101, one more than was uploaded, and the min keeps the unsigned total from wrapping
        // below 0.
        bytes_ -= std::min(bytes_, static_cast<std::size_t>(it->second.gpu.width) *
                                       static_cast<std::size_t>(it->second.gpu.height) * 16 / 3);
      }
      it = entries_.erase(it);
    } else {
      it->second.asked = false;
      ++it;
    }
  }
}

}  // namespace ow::gl
