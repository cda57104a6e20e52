// The ride shake (every frame a routine captures the camera's local position, raises it a little
// each frame for a second and writes the capture back) shows in full while it runs; afterwards
// the rig brings the camera back to its rest height, ride after ride.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/kit/CameraRig.h"
#include "support/Harness.h"

namespace ow::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec3 kEye{0, 0.7f, 0};

// The trains' shake, as they run it during a ride.
struct RideShake : Component {
  static constexpr std::string_view kKind = "TestRideShake";
  Ref<SceneObject> cam;
  bool riding = false;
  float shakeTime = 1, shakeSpeed = 2;
  void onFrame() override {
    if (riding) startRoutine(Shake());
  }
  Routine Shake() {
    const Vec3 captured = cam->localPosition();
    float elapsed = 0;
    while (elapsed < shakeTime) {
      const Vec3 p = cam->localPosition();
      const float t = std::clamp(frameTime() * shakeSpeed, 0.0f, 1.0f);
      cam->setLocalPosition(p + ((p + Vec3{0, 0.001f, 0}) - p) * t);
      co_await nextFrame;
      elapsed += frameTime();
    }
    cam->setLocalPosition(captured);
  }
};

TEST(CameraRig, TheShakeShowsAndTheRestHeightNeverCreeps) {
  Harness h;
  SceneObject& player = h.object("Player");
  SceneObject& rigged = h.object("PlayerCamera", &player);
  rigged.setLocalPosition(kEye);
  auto& rig = rigged.add<CameraRig>();
  SceneObject& bare = h.object("BareCamera", &player);  // the same shake with no rig
  bare.setLocalPosition(kEye);
  auto& shakeRigged = h.object("Train").add<RideShake>();
  shakeRigged.cam = Ref<SceneObject>(rigged);
  auto& shakeBare = h.object("Other").add<RideShake>();
  shakeBare.cam = Ref<SceneObject>(bare);
  h.load();
  EXPECT_EQ(rig.restPosition(), kEye);

  for (int ride = 0; ride < 12; ++ride) {
    SCOPED_TRACE(ride);
    const bool fromRest = ride == 0;
    shakeRigged.riding = shakeBare.riding = true;
    float highest = kEye.y;
    bool sameAsBare = true;
    for (int f = 0; f < 40 * 60 / 10; ++f) {  // a four-second ride
      h.frame(kFrame);
      highest = std::max(highest, rigged.localPosition().y);
      if (fromRest && !(rigged.localPosition() == bare.localPosition())) sameAsBare = false;
    }
    EXPECT_GT(highest, kEye.y + 0.05f) << "the shake shows";
    if (fromRest) {
      EXPECT_TRUE(sameAsBare) << "the rig lets the shake have the camera while it runs";
    }
    shakeRigged.riding = shakeBare.riding = false;
    h.frames(120, kFrame);  // arrival, and two seconds on the platform
    EXPECT_EQ(rigged.localPosition(), kEye);
  }
  EXPECT_GT(bare.localPosition().y, kEye.y + 0.05f) << "without the rig the camera creeps up ride after ride";
}

TEST(CameraRig, HoldsStillWhilePausedAndIgnoresTurning) {
  Harness h;
  SceneObject& cam = h.object("PlayerCamera");
  cam.setLocalPosition(kEye);
  cam.add<CameraRig>();
  h.load();
  h.frame(kFrame);
  cam.setLocalPosition({0, 0.8f, 0});  // someone nudged it
  h.rt->time().timeScale = 0;
  h.frames(300, kFrame);
  EXPECT_EQ(cam.localPosition(), (Vec3{0, 0.8f, 0})) << "no frame time, no settling";
  h.rt->time().timeScale = 1;
  cam.setLocalEulerDegrees({-20, 0, 0});  // looking up changes nothing of its place
  h.frames(60, kFrame);
  EXPECT_EQ(cam.localPosition(), kEye);
}

}  // namespace
}  // namespace ow::test
