#pragma once
// Keeps the camera at its rest place under the player. Whatever else moves the camera (the ride
// shake writes its local position every frame) has its way while it does; once nothing has
// moved it for `settleDelay` seconds, the camera glides back to where it rests, so the rest
// height never creeps, however many rides there were.
#include "platform/scene/Component.h"

namespace ow {

class CameraRig : public Component {
 public:
  static constexpr std::string_view kKind = "CameraRig";
  static void describe(Describe<CameraRig>& d) {
    d.field("settleDelay", &CameraRig::settleDelay).field("settleSpeed", &CameraRig::settleSpeed);
  }

  float settleDelay = 0.25f;  // seconds of frame time with no other writer before settling
  float settleSpeed = 0.5f;   // metres a second back toward rest

  void onStartup() override;
  void onFrame() override;

  Vec3 restPosition() const { return rest_; }
  bool settling() const { return quiet_ >= settleDelay; }

 private:
  Vec3 rest_{};
  Vec3 left_{};      // where this rig left the camera at the end of its last frame
  float quiet_ = 0;  // frame time since someone else last moved the camera
};

}  // namespace ow
