#pragma once
// A light carried by a scene object. An inactive object lights nothing.
#include "platform/scene/Component.h"

namespace ow {

class Light : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Light";
  static void describe(Describe<Light>& d) {
    d.field("colour", &Light::colour)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("type", &Light::type)
        .field("spotAngle", &Light::spotAngle);
  }
  Rgba colour{1, 1, 1, 1};
  float intensity = 1;
  float range = 12;
  std::string type = "point";  // point, spot or directional
  float spotAngle = 60;        // a spot light's cone, edge to edge, in degrees
};

}  // namespace ow
