#pragma once
// A picture over the 3D view, a widget of the overlay. It lives with the renderer because the
// renderer draws the full-screen ones itself when no overlay runs.
#include <cstdint>

#include "platform/scene/Component.h"

namespace ow {

// Drawn over the 3D view. With `fullscreen` it covers the whole screen (the fade image).
class Image : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Image";
  static void describe(Describe<Image>& d) {
    d.field("colour", &Image::colour)
        .field("texture", &Image::texture)
        .field("fullscreen", &Image::fullscreen)
        .field("order", &Image::order);
  }
  Rgba colour{1, 1, 1, 1};
  Ref<Texture> texture;
  bool fullscreen = true;
  std::int32_t order = 0;  // higher draws later, on top
};

}  // namespace ow
