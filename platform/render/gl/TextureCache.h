#pragma once
// GL textures for the scene's textures, made on first use: the PNG is decoded with stb_image,
// brought to power-of-two sides and given its mipmaps on the CPU, then uploaded. A placeholder
// texture (no file) shows a magenta and black checker.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/GlHeaders.h"
#include "platform/scene/AssetReader.h"
#include "platform/scene/Assets.h"

namespace ow {
class DebugLog;
}

namespace ow::gl {

struct GpuTexture {
  GLuint id = 0;
  bool translucent = false;  // some pixel is less than opaque: draw it blended
  int width = 0, height = 0;
};

// RGBA pixels with their whole mip chain, level 0 first, bottom row first as GL wants them.
struct MipChain {
  struct Level {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
  };
  std::vector<Level> levels;
  bool translucent = false;
};

// The largest picture decoded: far above any texture of ours (they are drawn at 512 a side at
// most), far below what would exhaust a phone's memory.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::int64_t kMaxPicturePixels = 4096 * 4096;
inline constexpr std::size_t kMaxPictureFileBytes = 64 * 1024 * 1024;

// Decodes a PNG to RGBA rows, bottom row first; the file version reads it through `reader`. Anything else,
// and a picture larger than the limits above (seen in its header, before its pixels are decoded), is refused
// with the reason.
bool decodeImage(std::span<const std::uint8_t> bytes, int& width, int& height,
                 std::vector<std::uint8_t>& rgba, std::string& error);
bool decodeImage(const AssetReader& reader, const std::string& file, int& width, int& height,
                 std::vector<std::uint8_t>& rgba, std::string& error);
// A texture's pixels: those it holds in memory (`pixels` points at them), or else its picture
// file, read through `reader`, decoded into `decoded` (and `pixels` at that). False with the
// reason, for a texture with neither.
bool texturePixels(const AssetReader& reader, const Texture& t, int& width, int& height,
                   const std::vector<std::uint8_t>*& pixels, std::vector<std::uint8_t>& decoded,
                   std::string& error);
// Resamples to power-of-two sides of at most 512 (the nearest below, for pictures at most half
// again as large) and adds the mip levels. Every texture then has the same sampling
// state, and a software rasteriser builds one shader variant instead of one per kind of texture.
MipChain mipChain(int width, int height, const std::vector<std::uint8_t>& rgba);

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Where the pictures' files are read from now on (the renderer gives the reader of the scene
  // it draws); null, or never set: plain files.
  void readFrom(const AssetReader* reader) { reader_ = reader ? reader : &plainFiles_; }
  const AssetReader& reader() const { return *reader_; }

  // The GL texture for `texture`; an absent reference gives plain white.
  const GpuTexture& get(const Ref<Texture>& texture, DebugLog* log);
  // Makes the GL textures of all of these not made yet, decoding the pictures on several
  // threads at once (a station's worth of PNGs would hold up the first frame otherwise).
  void prefetch(const std::vector<Ref<Texture>>& textures, DebugLog* log);
  const GpuTexture& white() const { return white_; }
  const GpuTexture& checker() const { return checker_; }
  // Forgets textures whose scene texture is gone (a runtime ended), and those nobody asked for
  // (neither `get` nor `prefetch`) since the trim before: a station's sign once the train has
  // left it. One asked for again is made anew.
  void trim();
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    Ref<Texture> source;
    GpuTexture gpu;
    bool asked = true;  // since the last trim
  };
  GpuTexture upload(const MipChain& chain);
  // Decodes (or takes the loaded pixels of) a texture; false with the reason.
  static bool load(const AssetReader& reader, const Texture& t, MipChain& out, std::string& error);
  static std::uint64_t keyOf(const Texture& t);
  void add(const Ref<Texture>& ref, bool ok, const MipChain& chain, const std::string& error, DebugLog* log);

  FileAssetReader plainFiles_;
  const AssetReader* reader_ = &plainFiles_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  GpuTexture white_, checker_;
  std::size_t bytes_ = 0;
};

}  // namespace ow::gl
