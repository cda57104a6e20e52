/*
 * Finds textures, sounds and meshes by path and keeps one object per path and kind. The three
 * public calls differ only in cache, extension, wording and a callback that reads details from the
 * file found. Everything else is in lookUp: the cache, the path check, the search for the file,
 * then the callback or a placeholder.
 */
#include "platform/scene/Resources.h"

#include <algorithm>
#include <vector>

#include "platform/scene/AssetReader.h"
#include "platform/scene/DebugLog.h"

namespace ow {

bool Resources::safePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is seen: for "a/" the second pass starts at
  // 2, finds an empty part and refuses the path.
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

std::optional<std::filesystem::path> Resources::assetFile(std::string_view path, const char* extension,
                                                          std::uint64_t& size, std::string& outside) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path file = fileFor(path, extension);
  // Tests the link itself, not its target, so a dangling link fails in canonical below instead of
  // being passed to the asset reader by its path.
  if (fs::exists(fs::symlink_status(file, ec))) {
    const fs::path real = fs::canonical(file, ec);
    if (ec || !fs::is_regular_file(real, ec)) return std::nullopt;
    const fs::path root = fs::canonical(root_, ec);
    if (ec) return std::nullopt;
    // Part by part, so "assets2/x" is not taken for a file inside "assets".
    auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (r != root.end()) {
      outside = " inside the resource folder (a link leads out of it)";
      return std::nullopt;
    }
    file = real;
  }
  const auto bytes = assetReader().size(file.string());
  if (!bytes) return std::nullopt;
  size = *bytes;
  return file;
}

namespace {
// Reads the size from a PNG header without decoding the pixels.
void readPngSize(Texture& t) {
  std::vector<std::uint8_t> h;
  std::string error;
  // Width and height are big-endian at offsets 16 and 20, so 24 bytes are enough; with fewer, both
  // stay as they were.
  if (!assetReader().readStart(t.file, 24, h, error) || h.size() < 24) return;
  auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
  t.width = be(16);
  t.height = be(20);
}
}  // namespace

template <class T, class Found>
Ref<T> Resources::lookUp(std::map<std::string, std::unique_ptr<T>, std::less<>>& cache, std::string_view path,
                         const char* extension, const char* what, const char* instead, Found found) {
  // Placeholders are cached too, so a file added after a failed lookup is not picked up.
  if (auto it = cache.find(path); it != cache.end()) return Ref<T>(it->second.get());
  auto r = std::make_unique<T>(std::string(path));
  if (!safePath(path)) {
    r->placeholder = true;
    log_.warning("Resource path refused: \"" + std::string(path) + "\"");
  } else {
    std::string outside;
    std::uint64_t size = 0;
    if (auto file = assetFile(path, extension, size, outside)) {
      r->file = file->string();
      found(*r, size);
    } else {
      r->placeholder = true;
      log_.warning(std::string("No ") + what + " at \"" + std::string(path) + "\"" + outside + "; " +
                   instead);
    }
  }
  // Taken before the move empties r; the object itself stays where it is when the map takes it
  // over.
  Ref<T> ref(r.get());
  cache.emplace(std::string(path), std::move(r));
  return ref;
}

Ref<Texture> Resources::texture(std::string_view path) {
  return lookUp(textures_, path, ".png", "texture", "showing a placeholder",
                [](Texture& t, std::uint64_t) { readPngSize(t); });
}

Ref<AudioClip> Resources::clip(std::string_view path) {
  return lookUp(clips_, path, ".wav", "sound", "it will be silent", [](AudioClip& c, std::uint64_t bytes) {
    // The length comes from the file size alone, as 44 bytes and then 88,200 bytes a second:
    // 220,544 bytes give 2.5 seconds. The test also keeps the unsigned subtraction from wrapping
    // on shorter files.
    if (bytes > 44) c.seconds = static_cast<float>(bytes - 44) / (2.0f * 44100.0f);
  });
}

Ref<Mesh> Resources::mesh(std::string_view path) {
  return lookUp(meshes_, path, ".mesh", "mesh", "drawing a box", [](Mesh&, std::uint64_t) {});
}

}  // namespace ow
