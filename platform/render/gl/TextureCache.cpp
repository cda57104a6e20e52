#include "platform/render/gl/TextureCache.h"

#include <cstring>
#include <vector>

#include <stb/stb_image.h>

#include "platform/scene/DebugLog.h"

namespace ow::gl {

bool decodeImage(const std::string& file, int& width, int& height, std::vector<std::uint8_t>& rgba,
                 std::string& error) {
  int channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    const char* why = stbi_failure_reason();
    error = "cannot read the picture \"" + file + "\"" + (why ? std::string(": ") + why : std::string());
    return false;
  }
  std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  // Texture coordinates put v = 0 at the bottom of the picture.
  for (int y = 0; y < height; ++y)
    std::memcpy(rgba.data() + row * static_cast<std::size_t>(height - 1 - y), pixels + row * static_cast<std::size_t>(y),
                row);
  stbi_image_free(pixels);
  return true;
}

TextureCache::TextureCache() {
  const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
  white_ = upload(1, 1, whitePixel, false, false);
  // The missing-texture checker: 8 by 8 cells, sharp edges.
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
  checker_ = upload(64, 64, cells.data(), false, false);
}

TextureCache::~TextureCache() {
  for (auto& [key, e] : entries_)
    if (e.gpu.id != checker_.id) glDeleteTextures(1, &e.gpu.id);
  glDeleteTextures(1, &white_.id);
  glDeleteTextures(1, &checker_.id);
}

GpuTexture TextureCache::upload(int width, int height, const std::uint8_t* rgba, bool mipmaps, bool smooth) {
  GpuTexture t;
  t.width = width;
  t.height = height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Bilinear within the nearest mip level: most of the look of trilinear at less cost.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  }
  for (int i = 0; i < width * height; ++i)
    if (rgba[i * 4 + 3] < 250) {
      t.translucent = true;
      break;
    }
  bytes_ += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (mipmaps ? 16 : 12) / 3;
  return t;
}

const GpuTexture& TextureCache::get(const Ref<Texture>& ref, DebugLog* log) {
  Texture* t = ref.get();
  if (!t) return white_;
  std::uint64_t key = (static_cast<std::uint64_t>(t->handleIndex()) << 32) | t->handleGeneration();
  if (auto it = entries_.find(key); it != entries_.end()) return it->second.gpu;
  Entry e;
  e.source = ref;
  if (t->pixelsLoaded && t->width > 0 && t->height > 0 &&
      t->rgba.size() >= static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4) {
    e.gpu = upload(t->width, t->height, t->rgba.data(), true, true);
  } else if (t->placeholder || t->file.empty()) {
    e.gpu = checker_;
  } else {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    std::string error;
    if (decodeImage(t->file, w, h, pixels, error)) {
      e.gpu = upload(w, h, pixels.data(), true, true);
    } else {
      if (log) log->warning(error + "; showing a placeholder");
      e.gpu = checker_;
    }
  }
  return entries_.emplace(key, std::move(e)).first->second.gpu;
}

void TextureCache::trim() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.source.present()) {
      if (it->second.gpu.id != checker_.id) {
        glDeleteTextures(1, &it->second.gpu.id);
        bytes_ -= static_cast<std::size_t>(it->second.gpu.width) * static_cast<std::size_t>(it->second.gpu.height) * 16 / 3;
      }
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ow::gl
