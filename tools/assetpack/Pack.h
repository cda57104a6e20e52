#pragma once
// Packs the game's generated assets for a download: each sound as Ogg Vorbis, each opaque
// picture as JPEG, and every other file as it is. The browser build ships the packed set; the
// game reads either form of a sound or a picture (platform/scene/Resources.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ow::pack {

using Bytes = std::vector<std::uint8_t>;

// Vorbis quality (-0.1 to 1) and JPEG quality (1 to 100) of the packed files.
struct Choices {
  float soundQuality = 0.5f;
  int pictureQuality = 92;
};

// A WAV file (16-bit integer PCM, one or two channels) as Ogg Vorbis with the same number of
// sample frames; nothing, with the reason in `error`, for anything else.
std::optional<Bytes> soundAsVorbis(const Bytes& wav, float quality, std::uint32_t serial, std::string& error);

// A PNG picture without an alpha channel as JPEG; nothing when it has alpha or cannot be read.
std::optional<Bytes> pictureAsJpeg(const Bytes& png, int quality);

// What one file becomes: its name in the packed set and its bytes.
struct Packed {
  std::filesystem::path name;
  Bytes bytes;
};
// `relative` is the file's path below the asset folder. Light volumes and other pictures that
// hold data rather than colours keep their exact bytes.
Packed packFile(const std::filesystem::path& relative, const Bytes& bytes, const Choices& choices);

struct Summary {
  std::uint64_t filesIn = 0, bytesIn = 0, bytesOut = 0, written = 0;
};
// Packs every file below `from` into `to`; a file whose packed bytes are already there is left
// alone, and a packed file whose source has gone is removed; `to`.stamp is touched whenever the
// folder changes. False with the reason in `error`.
bool packFolder(const std::filesystem::path& from, const std::filesystem::path& to, const Choices& choices,
                Summary& summary, std::string& error);

}  // namespace ow::pack
