#pragma once
// GL textures for the scene's textures, made on first use: the PNG is decoded with stb_image
// and uploaded with mipmaps. A placeholder texture (no file) shows a magenta and black checker.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/render/gl/GlHeaders.h"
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

class TextureCache {
 public:
  TextureCache();
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture for `texture`; an absent reference gives plain white.
  const GpuTexture& get(const Ref<Texture>& texture, DebugLog* log);
  const GpuTexture& white() const { return white_; }
  const GpuTexture& checker() const { return checker_; }
  // Forgets textures whose scene texture is gone (a runtime ended).
  void trim();
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  GpuTexture upload(int width, int height, const std::uint8_t* rgba, bool mipmaps, bool smooth);
  struct Entry {
    Ref<Texture> source;
    GpuTexture gpu;
  };
  std::unordered_map<std::uint64_t, Entry> entries_;
  GpuTexture white_, checker_;
  std::size_t bytes_ = 0;
};

// Decodes a PNG (or any file stb_image reads) to RGBA rows, bottom row first as GL wants them.
bool decodeImage(const std::string& file, int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace ow::gl
