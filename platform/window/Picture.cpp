#include "platform/window/Picture.h"

#include <stb/stb_image_write.h>

#include "platform/scene/Files.h"

namespace ow {

bool writePng(const Picture& picture, const std::string& file, std::string& error) {
  // Encoded in memory, then written with every call checked: the encoder's own file writing
  // reports a full disk as success.
  std::string png;
  auto append = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, picture.width, picture.height, 3, picture.rgb.data(),
                              picture.width * 3)) {
    error = "the picture could not be encoded";
    return false;
  }
  return writeFileWhole(file, png, OutputKind::Named, false, error);
}

}  // namespace ow
