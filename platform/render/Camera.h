#pragma once
// The lens of the camera a scene is seen through: its field of view and depth range.
#include "platform/scene/Component.h"

namespace ow {

class Camera : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Camera";
  static void describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("near", &Camera::nearPlane)
        .field("far", &Camera::farPlane);
  }
  float fieldOfView = 70;  // vertical, degrees
  float nearPlane = 0.05f;
  float farPlane = 300;
};

}  // namespace ow
