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

std::optional<std::filesystem::path> Resources::realPlace(const std::filesystem::path& file,
                                                          std::string_view path, bool linkItself) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (realRoot_.empty()) {
    fs::path root = fs::canonical(root_, ec);
    if (ec) return std::nullopt;
    realRoot_ = std::move(root);
  }
  // A safe path has no "." or ".." and the folder is resolved: where neither the file nor a
  // folder between it and the resource folder is a link, the file is where the path says.
  bool linked = linkItself;
  fs::path folder = realRoot_;
  for (std::size_t end = path.find('/'); end != std::string_view::npos && !linked;
       end = path.find('/', end + 1)) {
    folder = realRoot_ / path.substr(0, end);
    linked = fs::is_symlink(fs::symlink_status(folder, ec));
  }
  if (!linked) return folder / file.filename();
  fs::path real = fs::canonical(file, ec);
  if (ec) return std::nullopt;  // a link that leads nowhere
  return real;
}

std::unique_ptr<AssetStream> Resources::assetFile(std::string_view path, const char* extension,
                                                  std::string& file, std::string& outside,
                                                  std::string& refused) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path at = fileFor(path, extension);
  const fs::file_status status = fs::symlink_status(at, ec);
  if (fs::exists(status)) {
    const auto real = realPlace(at, path, fs::is_symlink(status));
    if (!real) return nullptr;
    // Part by part, so "assets2/x" is not taken for a file inside "assets".
    auto [r, f] = std::mismatch(realRoot_.begin(), realRoot_.end(), real->begin(), real->end());
    if (r != realRoot_.end()) {
      outside = " inside the resource folder (a link leads out of it)";
      return nullptr;
    }
    at = *real;
  }
  file = at.string();
  std::string error;
  auto stream = reader_->open(file, error);
  // Missing is said as missing; anything else the reader refused keeps its reason.
  if (!stream && error.rfind("no file at ", 0) != 0) refused = error;
  return stream;
}

namespace {
std::uint32_t bigEndian(const std::vector<std::uint8_t>& h, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | h[at + i];
  return v;
}

// Reads the size from the picture's header without decoding the pixels: a PNG's first chunk, or
// the frame header among a JPEG's first segments.
void readPictureSize(AssetStream& picture, Texture& t) {
  std::vector<std::uint8_t> h;
  std::string error;
  if (!AssetReader::readStart(picture, t.file, 4096, h, error) || h.size() < 24) return;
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
std::optional<float> vorbisSeconds(AssetStream& sound, const std::string& file) {
  std::vector<std::uint8_t> b;
  std::string error;
  constexpr std::uint64_t kMaxPackedSound = std::uint64_t{16} << 20;
  if (!AssetReader::read(sound, file, b, error, kMaxPackedSound) || b.size() < 58) return std::nullopt;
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
    std::string file, outside, refused;
    std::unique_ptr<AssetStream> stream;
    // The plain form first, then the packed one a download ships (Ogg Vorbis, JPEG).
    for (const char* extension : extensions)
      if (outside.empty() && refused.empty() && !stream)
        stream = assetFile(path, extension, file, outside, refused);
    if (stream) {
      r->file = std::move(file);
      found(*r, *stream);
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
                [](Texture& t, AssetStream& picture) { readPictureSize(picture, t); });
}

Ref<AudioClip> Resources::clip(std::string_view path) {
  return lookUp(clips_, path, {".wav", ".ogg"}, "sound", "it will be silent",
                [](AudioClip& c, AssetStream& sound) {
                  if (c.file.ends_with(".ogg")) {
                    if (auto seconds = vorbisSeconds(sound, c.file)) c.seconds = *seconds;
                  } else if (sound.size() > 44) {
                    c.seconds = plainSeconds(sound.size() - 44);
                  }
                });
}

Ref<Mesh> Resources::mesh(std::string_view path) {
  return lookUp(meshes_, path, {".mesh"}, "mesh", "drawing a box", [](Mesh&, AssetStream&) {});
}

}  // namespace ow
