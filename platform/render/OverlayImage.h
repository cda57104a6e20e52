#pragma once
// A picture over the 3D view, a widget of the overlay. It lives with the renderer because the
// renderer draws the full-screen ones itself when no overlay runs.
#include <cstdint>

#include "platform/scene/Component.h"

namespace ow {

// Drawn over the 3D view. With `fullscreen` it covers the whole screen (the fade image).
class OverlayImage : public DataComponent {
 public:
  static constexpr std::string_view kKind = "OverlayImage";
  static void describe(Describe<OverlayImage>& d) {
    d.field("colour", &OverlayImage::colour)
        .field("texture", &OverlayImage::texture)
        .field("fullscreen", &OverlayImage::fullscreen)
        .field("order", &OverlayImage::order);
  }
  Rgba colour{1, 1, 1, 1};
  Ref<Texture> texture;
  bool fullscreen = true;
  std::int32_t order = 0;  // higher draws later, on top
};

}  // namespace ow
