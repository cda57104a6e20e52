#pragma once
// A light carried by a scene object. An inactive object lights nothing.
#include "platform/scene/Component.h"

namespace ow {

// How a light shines: from a point all around, from a point in a cone along its object's
// forward axis, or from far away along that axis (everywhere at once, no falloff).
enum class LightKind { Point, Spot, Directional };

class Light : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Light";
  static void describe(Describe<Light>& d) {
    d.field("colour", &Light::colour)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("type", &Light::type, kTypes)
        .field("spotAngle", &Light::spotAngle)
        .field("bakedGroup", &Light::bakedGroup);
  }
  Rgba colour{1, 1, 1, 1};
  float intensity = 1;
  float range = 12;
  static constexpr std::string_view kTypes[] = {"point", "spot", "directional"};
  std::string type = "point";
  float spotAngle = 60;  // a spot light's cone, edge to edge, in degrees
  // The channel of the scene's baked light (BakedLight) that holds this lamp's light on what
  // the bake covers, 0 to 2; -1 for a light worked out live everywhere. A baked lamp's place,
  // range and strength are baked; its colour, and whether it is on, stay live.
  int bakedGroup = -1;

  // The kind `type` names; a name it does not know is a point light.
  LightKind kind() const {
    if (type == "directional") return LightKind::Directional;
    return type == "spot" ? LightKind::Spot : LightKind::Point;
  }
};

}  // namespace ow
