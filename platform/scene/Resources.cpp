#include "platform/scene/Resources.h"

#include <algorithm>
#include <vector>

#include "platform/scene/AssetReader.h"
#include "platform/scene/DebugLog.h"

namespace ow {

void Resources::setReader(std::shared_ptr<const AssetReader> reader) {
  reader_ = reader ? std::move(reader) : std::make_shared<FileAssetReader>();
}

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

std::optional<std::filesystem::path> Resources::assetFile(std::string_view path, const char* extension,
                                                          std::uint64_t& size, std::string& outside,
                                                          std::string& refused) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path file = fileFor(path, extension);
  if (fs::exists(fs::symlink_status(file, ec))) {
    const fs::path real = fs::canonical(file, ec);
    if (ec) return std::nullopt;  // a link that leads nowhere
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
  std::string error;
  auto stream = reader_->open(file.string(), error);
  if (!stream) {
    // Missing is said as missing; anything else the reader refused keeps its reason.
    if (error.rfind("no file at ", 0) != 0) refused = error;
    return std::nullopt;
  }
  size = stream->size();
  return file;
}

namespace {
std::uint32_t bigEndian(const std::vector<std::uint8_t>& h, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | h[at + i];
  return v;
}

// Reads the size from the picture's header without decoding the pixels: a PNG's first chunk, or
// the frame header among a JPEG's first segments.
void readPictureSize(const AssetReader& reader, Texture& t) {
  std::vector<std::uint8_t> h;
  std::string error;
  if (!reader.readStart(t.file, 4096, h, error) || h.size() < 24) return;
  if (h[0] == 0x89 && h[1] == 'P') {
    t.width = static_cast<int>(bigEndian(h, 16, 4));
    t.height = static_cast<int>(bigEndian(h, 20, 4));
    return;
  }
  if (h[0] != 0xFF || h[1] != 0xD8) return;
  for (std::size_t at = 2; at + 9 <= h.size() && h[at] == 0xFF;) {
    const std::uint8_t marker = h[at + 1];
    // Start of frame, baseline or progressive: precision, then height and width.
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      t.height = static_cast<int>(bigEndian(h, at + 5, 2));
      t.width = static_cast<int>(bigEndian(h, at + 7, 2));
      return;
    }
    at += 2 + bigEndian(h, at + 2, 2);
  }
}

// A sound's length as the plain 16-bit sound of the same samples would give it.
float plainSeconds(std::uint64_t sampleBytes) { return static_cast<float>(sampleBytes) / (2.0f * 44100.0f); }

// An Ogg Vorbis sound's length, from its channel count (in the first page's header packet) and
// the last page's sample position; nothing when the file is not one.
std::optional<float> vorbisSeconds(const AssetReader& reader, const std::string& file) {
  std::vector<std::uint8_t> b;
  std::string error;
  constexpr std::uint64_t kMaxPackedSound = std::uint64_t{16} << 20;
  if (!reader.read(file, b, error, kMaxPackedSound) || b.size() < 58) return std::nullopt;
  auto isPage = [&](std::size_t at) {
    return b[at] == 'O' && b[at + 1] == 'g' && b[at + 2] == 'g' && b[at + 3] == 'S';
  };
  if (!isPage(0)) return std::nullopt;
  const std::size_t packet = 27 + b[26];
  if (packet + 12 > b.size() || b[packet] != 1 ||
      std::string(b.begin() + packet + 1, b.begin() + packet + 7) != "vorbis")
    return std::nullopt;
  const int channels = b[packet + 11];
  for (std::size_t at = b.size() - 27; at > 0; --at) {
    if (!isPage(at)) continue;
    std::uint64_t frames = 0;
    for (int i = 7; i >= 0; --i) frames = (frames << 8) | b[at + 6 + i];
    return plainSeconds(frames * static_cast<std::uint64_t>(channels) * 2);
  }
  return std::nullopt;
}
}  // namespace

template <class T, class Found>
Ref<T> Resources::lookUp(std::map<std::string, std::unique_ptr<T>, std::less<>>& cache, std::string_view path,
                         std::initializer_list<const char*> extensions, const char* what, const char* instead,
                         Found found) {
  if (auto it = cache.find(path); it != cache.end()) return Ref<T>(it->second.get());
  auto r = std::make_unique<T>(std::string(path));
  if (!safePath(path)) {
    r->placeholder = true;
    log_.warning("Resource path refused: \"" + std::string(path) + "\"");
  } else {
    std::string outside, refused;
    std::uint64_t size = 0;
    std::optional<std::filesystem::path> file;
    // The plain form first, then the packed one a download ships (Ogg Vorbis, JPEG).
    for (const char* extension : extensions)
      if (outside.empty() && refused.empty() && !file)
        file = assetFile(path, extension, size, outside, refused);
    if (file) {
      r->file = file->string();
      found(*r, size);
    } else if (!refused.empty()) {
      r->placeholder = true;
      log_.warning(std::string("The ") + what + " at \"" + std::string(path) + "\" is refused: " + refused +
                   "; " + instead);
    } else {
      r->placeholder = true;
      log_.warning(std::string("No ") + what + " at \"" + std::string(path) + "\"" + outside + "; " +
                   instead);
    }
  }
  Ref<T> ref(r.get());
  cache.emplace(std::string(path), std::move(r));
  return ref;
}

Ref<Texture> Resources::texture(std::string_view path) {
  return lookUp(textures_, path, {".png", ".jpg"}, "texture", "showing a placeholder",
                [this](Texture& t, std::uint64_t) { readPictureSize(*reader_, t); });
}

Ref<AudioClip> Resources::clip(std::string_view path) {
  return lookUp(clips_, path, {".wav", ".ogg"}, "sound", "it will be silent",
                [this](AudioClip& c, std::uint64_t bytes) {
                  if (c.file.ends_with(".ogg")) {
                    if (auto seconds = vorbisSeconds(*reader_, c.file)) c.seconds = *seconds;
                  } else if (bytes > 44) {
                    c.seconds = plainSeconds(bytes - 44);
                  }
                });
}

Ref<Mesh> Resources::mesh(std::string_view path) {
  return lookUp(meshes_, path, {".mesh"}, "mesh", "drawing a box", [](Mesh&, std::uint64_t) {});
}

}  // namespace ow
