#pragma once
// Where every file the game ships is read from: the scene files, the pictures, the sounds and
// the font. A reader opens a file by its path and hands out its bytes; the game never opens its
// own files another way, so a build that packs them somewhere else (an Android app keeps them
// inside its package, read through SDL's file streams) needs only another reader. Plain files
// serve by default; the program puts its reader in place once, before it loads anything, and
// readers are only read from afterwards (texture decoding reads on several threads at once).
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

class AssetReader {
 public:
  // No asset comes near this; a bigger file is refused rather than read into memory whole.
  static constexpr std::uint64_t kMaxBytes = std::uint64_t{256} << 20;

  virtual ~AssetReader() = default;
  // The file at `path`, or nothing with the reason in `error` (a missing file, a folder).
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
};

// Plain files of the file system.
class FileAssetReader : public AssetReader {
 public:
  std::unique_ptr<AssetStream> open(const std::string& path, std::string& error) const override;
};

// The program's reader: plain files until another is put in place.
const AssetReader& assetReader();
void setAssetReader(std::shared_ptr<const AssetReader> reader);

}  // namespace ow
