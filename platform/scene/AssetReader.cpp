/*
 * Reads assets whole or from their start over any AssetStream, and supplies the stream for plain
 * files. The path versions open a stream and pass it to the static ones, which check sizes before
 * reserving memory and treat a short read as failure. The stream owns its descriptor, so leaving a
 * function closes the file.
 */
#include "platform/scene/AssetReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/scene/Files.h"

namespace ow {

std::optional<std::uint64_t> AssetReader::size(const std::string& path) const {
  std::string error;
  auto stream = open(path, error);
  if (!stream) return std::nullopt;
  return stream->size();
}

bool AssetReader::read(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                       std::uint64_t limit) const {
  bytes.clear();
  auto stream = open(path, error);
  return stream && read(*stream, path, bytes, error, limit);
}

bool AssetReader::readStart(const std::string& path, std::size_t count, std::vector<std::uint8_t>& bytes,
                            std::string& error) const {
  bytes.clear();
  auto stream = open(path, error);
  return stream && readStart(*stream, path, count, bytes, error);
}

bool AssetReader::read(AssetStream& stream, const std::string& path, std::vector<std::uint8_t>& bytes,
                       std::string& error, std::uint64_t limit) {
  bytes.clear();
  const std::uint64_t size = stream.size();
  // Checked before the resize, so that an oversized file costs no memory.
  if (size > limit) {
    error = "\"" + path + "\" is " + largerThan(limit);
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  if (stream.read(bytes.data(), bytes.size()) != bytes.size()) {
    bytes.clear();
    error = "\"" + path + "\" cannot be read to its end";
    return false;
  }
  return true;
}

bool AssetReader::readStart(AssetStream& stream, const std::string& path, std::size_t count,
                            std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  // Taking the smaller in 64 bits first keeps the cast from cutting anything off, as the result is
  // at most count. Asking for 100 bytes of a 40-byte file wants 40 and succeeds.
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, stream.size()));
  bytes.resize(want);
  // Shrinks to what really arrived. After a failure those bytes remain, whereas read empties its
  // buffer.
  bytes.resize(stream.read(bytes.data(), want));
  if (bytes.size() != want) {
    error = "\"" + path + "\" cannot be read";
    return false;
  }
  return true;
}

namespace {

// Owns the descriptor and closes it. The size is the one found at opening, so bytes appended later
// are not read by the functions above.
class FileStream : public AssetStream {
 public:
  FileStream(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~FileStream() override { ::close(fd_); }
  std::uint64_t size() const override { return size_; }
  std::size_t read(void* to, std::size_t count) override {
    auto* at = static_cast<unsigned char*>(to);
    std::size_t done = 0;
    // One read may return less than asked, so it goes on until the count is reached. An
    // interrupted call is repeated; the end of the file and an error both stop the loop, and the
    // caller sees only a smaller count.
    while (done < count) {
      const ssize_t n = ::read(fd_, at + done, count - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

}  // namespace

// On success the caller owns the descriptor and must close it; size is written only then.
int openAssetFile(const std::string& path, std::uint64_t& size, std::string& error) {
  // Only a regular file: a folder, a device or a pipe in an asset's place is no asset.
  std::uintmax_t bytes = 0;
  ReadOutcome outcome = ReadOutcome::Failed;
  std::string cause;
  const int fd = openRegularFile(path, bytes, outcome, cause);
  if (fd >= 0) {
    size = bytes;
    return fd;
  }
  if (outcome == ReadOutcome::Missing)
    error = "no file at \"" + path + "\"";
  else if (outcome == ReadOutcome::NotAFile)
    error = "\"" + path + "\" is " + cause;
  else
    error = "\"" + path + "\" cannot be opened: " + cause;
  return -1;
}

std::unique_ptr<AssetStream> FileAssetReader::open(const std::string& path, std::string& error) const {
  std::uint64_t size = 0;
  const int fd = openAssetFile(path, size, error);
  if (fd < 0) return nullptr;
  return std::make_unique<FileStream>(fd, size);
}

}  // namespace ow
