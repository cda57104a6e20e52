#pragma once
// The light baked for an object and everything under it: a volume of light cells in the
// object's own space, drawn from a picture the asset generator bakes. Each cell holds the light
// of three lamp groups (red, green and blue channels; a lamp's Light names its group) and how
// open the place is to the ambient light (alpha). The renderer lights what lies under the
// object from the volume, times the live colour of each group's lamps, in place of those lamps.
#include "platform/scene/Component.h"

namespace ow {

class BakedLight : public DataComponent {
 public:
  static constexpr std::string_view kKind = "BakedLight";
  static void describe(Describe<BakedLight>& d) {
    d.field("volume", &BakedLight::volume)
        .field("origin", &BakedLight::origin)
        .field("size", &BakedLight::size)
        .field("layers", &BakedLight::layers);
  }
  // The picture: `layers` layers along y side by side, each of columns along x and rows along
  // z (from the bottom).
  Ref<Texture> volume;
  Vec3 origin{0, 0, 0};  // the volume's low corner, in the object's own space
  Vec3 size{1, 1, 1};    // its extent
  int layers = 1;
};

// Light stored in a channel c stands for 4 c^2 of light.
inline constexpr float kBakedLightScale = 4.0f;

}  // namespace ow
