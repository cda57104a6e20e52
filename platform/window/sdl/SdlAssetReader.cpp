#include "platform/window/sdl/SdlAssetReader.h"

#include <SDL.h>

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
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = "no file at \"" + path + "\" (" + SDL_GetError() + ")";
    return nullptr;
  }
  const Sint64 size = SDL_RWsize(rw);
  // A folder opens like a file on some systems, but gives no byte.
  unsigned char first = 0;
  bool readable =
      size >= 0 && (size == 0 || (SDL_RWread(rw, &first, 1, 1) == 1 && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0));
  if (!readable) {
    SDL_RWclose(rw);
    error = "no file at \"" + path + "\"";
    return nullptr;
  }
  return std::make_unique<SdlStream>(rw, static_cast<std::uint64_t>(size));
}

}  // namespace ow
