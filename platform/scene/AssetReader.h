#pragma once
// Where every file the game ships is read from: the scene files, the pictures, the sounds and
// the font. A reader opens a file by its path and hands out its bytes; the game never opens its
// own files another way, so a build that packs them somewhere else (an Android app keeps them
// inside its package, read through SDL's file streams) needs only another reader. The runtime's
// resources hold the reader (plain files unless the program puts another in place before it
// loads anything), and a reader is only read from (texture decoding reads on several threads at
// once).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ow {

// One open file, read from its start.
class AssetStream {
 public:
  virtual ~AssetStream() = default;
  virtual std::uint64_t size() const = 0;
  // Reads up to `count` bytes; fewer only at the end of the file or on a failed read.
  virtual std::size_t read(void* to, std::size_t count) = 0;
};

// A file of the file system is opened as openRegularFile opens it (never waiting on a FIFO,
// only a regular file), whichever reader serves it; each kind of file is read within a limit of
// its own (kMaxSceneBytes, kMaxPictureFileBytes, kMaxMeshFileBytes, kMaxSoundFileBytes, ...).
class AssetReader {
 public:
  // No asset comes near this; a bigger file is refused rather than read into memory whole.
  static constexpr std::uint64_t kMaxBytes = std::uint64_t{256} << 20;

  virtual ~AssetReader() = default;
  // The file at `path`, or nothing with one line naming it and the reason in `error`: "no file
  // at "PATH"", ""PATH" is not a regular file", ""PATH" cannot be opened: REASON".
  virtual std::unique_ptr<AssetStream> open(const std::string& path, std::string& error) const = 0;

  // The size of the file, or nothing when there is no file to read there.
  std::optional<std::uint64_t> size(const std::string& path) const;
  // The whole file. False, with the reason naming the file, when it cannot be opened, is larger
  // than `limit` bytes or cannot be read to its end.
  bool read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
            std::uint64_t limit = kMaxBytes) const;
  // The first `count` bytes (all of a shorter file).
  bool readStart(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes,
                 std::string& error) const;

  // The same, from a file opened already (`path` names it in the reason).
  static bool read(AssetStream& stream, const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::string& error, std::uint64_t limit = kMaxBytes);
  static bool readStart(AssetStream& stream, const std::string& path, std::size_t count,
                        std::vector<std::uint8_t>& bytes, std::string& error);
};

// Plain files of the file system.
class FileAssetReader : public AssetReader {
 public:
  std::unique_ptr<AssetStream> open(const std::string& path, std::string& error) const override;
};

// Opens a file of the file system for a reader: its descriptor and size, or -1 with `error`
// as `AssetReader::open` words it.
int openAssetFile(const std::string& path, std::uint64_t& size, std::string& error);

}  // namespace ow
