#include "platform/scene/Resources.h"

#include <algorithm>
#include <fstream>

#include "platform/scene/DebugLog.h"

namespace ow {

bool Resources::safePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::filesystem::path Resources::fileFor(std::string_view path, const char* extension) const {
  return root_ / (std::string(path) + extension);
}

std::optional<std::filesystem::path> Resources::realFile(std::string_view path, const char* extension,
                                                         std::string& outside) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path real = fs::canonical(fileFor(path, extension), ec);
  if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
  const fs::path root = fs::canonical(root_, ec);
  if (ec) return std::nullopt;
  // Part by part, so "assets2/x" is not taken for a file inside "assets".
  auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  if (r != root.end()) {
    outside = " inside the resource folder (a link leads out of it)";
    return std::nullopt;
  }
  return real;
}

namespace {
// Reads the size from a PNG header without decoding the pixels.
void readPngSize(Texture& t) {
  std::ifstream in(t.file, std::ios::binary);
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return;
  auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
  t.width = be(16);
  t.height = be(20);
}
}  // namespace

Ref<Texture> Resources::texture(std::string_view path) {
  if (auto it = textures_.find(path); it != textures_.end()) return Ref<Texture>(it->second.get());
  auto t = std::make_unique<Texture>(std::string(path));
  if (!safePath(path)) {
    t->placeholder = true;
    log_.warning("Resource path refused: \"" + std::string(path) + "\"");
  } else {
    std::string outside;
    if (auto file = realFile(path, ".png", outside)) {
      t->file = file->string();
      readPngSize(*t);
    } else {
      t->placeholder = true;
      log_.warning("No texture at \"" + std::string(path) + "\"" + outside + "; showing a placeholder");
    }
  }
  Ref<Texture> ref(t.get());
  textures_.emplace(std::string(path), std::move(t));
  return ref;
}

Ref<AudioClip> Resources::clip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return Ref<AudioClip>(it->second.get());
  auto c = std::make_unique<AudioClip>(std::string(path));
  if (!safePath(path)) {
    c->placeholder = true;
    log_.warning("Resource path refused: \"" + std::string(path) + "\"");
  } else {
    std::string outside;
    if (auto file = realFile(path, ".wav", outside)) {
      c->file = file->string();
      std::error_code ec;
      auto bytes = std::filesystem::file_size(*file, ec);
      if (!ec && bytes > 44) c->seconds = static_cast<float>(bytes - 44) / (2.0f * 44100.0f);
    } else {
      c->placeholder = true;
      log_.warning("No sound at \"" + std::string(path) + "\"" + outside + "; it will be silent");
    }
  }
  Ref<AudioClip> ref(c.get());
  clips_.emplace(std::string(path), std::move(c));
  return ref;
}

}  // namespace ow
