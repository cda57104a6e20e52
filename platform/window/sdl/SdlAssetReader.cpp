#include "platform/window/sdl/SdlAssetReader.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/scene/Files.h"

namespace ow {

namespace {

class SdlStream : public AssetStream {
 public:
  SdlStream(SDL_RWops* rw, std::uint64_t size) : rw_(rw), size_(size) {}
  ~SdlStream() override { SDL_RWclose(rw_); }
  std::uint64_t size() const override { return size_; }
  std::size_t read(void* to, std::size_t count) override {
    // A stream may hand out less than asked before its end (a compressed entry in a package).
    auto* at = static_cast<unsigned char*>(to);
    std::size_t done = 0;
    while (done < count) {
      std::size_t got = SDL_RWread(rw_, at + done, 1, count - done);
      if (got == 0) break;
      done += got;
    }
    return done;
  }

 private:
  SDL_RWops* rw_;
  std::uint64_t size_;
};

}  // namespace

std::unique_ptr<AssetStream> SdlAssetReader::open(const std::string& path, std::string& error) const {
#ifdef __ANDROID__
  // A relative path is a file inside the app's package, which only SDL can open; it is what the
  // package holds, never a FIFO or a device.
  if (!path.empty() && path[0] != '/') {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    const Sint64 size = rw ? SDL_RWsize(rw) : -1;
    if (size < 0) {
      error = "no file at \"" + path + "\" (" + SDL_GetError() + ")";
      if (rw) SDL_RWclose(rw);
      return nullptr;
    }
    return std::make_unique<SdlStream>(rw, static_cast<std::uint64_t>(size));
  }
#endif
  // A file of the file system is opened as every reader opens one (never waiting on a FIFO,
  // only a regular file), then read through SDL's stream over it.
  std::uint64_t size = 0;
  const int fd = openAssetFile(path, size, error);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    error = "\"" + path + "\" cannot be opened: " + systemReason(errno);
    ::close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
  if (!rw) {
    error = "\"" + path + "\" cannot be opened: " + SDL_GetError();
    std::fclose(file);
    return nullptr;
  }
  return std::make_unique<SdlStream>(rw, size);
}

}  // namespace ow
