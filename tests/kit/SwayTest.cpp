// The straps of a car: still while the station stands, swinging while it slides past, and back
// at rest exactly once it has stopped, so a car at a platform looks the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/kit/Sway.h"
#include "support/Harness.h"

namespace ow::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The swing now, in degrees about the object's own z axis, from its rest rotation.
float swingDegrees(const SceneObject& o, const Quat& rest) {
  const Vec3 side = (rest.inverse() * o.localRotation()).rotate({1, 0, 0});
  return std::atan2(side.y, side.x) * 180.0f / std::numbers::pi_v<float>;
}

TEST(Sway, SwingsOnlyWhileWhatItFollowsMovesAndComesBackToRestExactly) {
  Harness h;
  SceneObject& station = h.object("Station");
  SceneObject& straps = h.object("Straps");
  const Quat rest = Quat::fromEulerDegrees({0, 30, 0});
  straps.setLocalRotation(rest);
  Sway& sway = straps.add<Sway>();
  sway.follow = Ref<SceneObject>(station);
  sway.degrees = 6;
  sway.fullSpeed = 12;
  h.load();

  h.frames(120, kFrame);
  EXPECT_TRUE(sameRotation(straps.localRotation(), rest)) << "the station stands: the straps hang still";

  float widest = 0;
  for (int i = 0; i < 60 * 8; ++i) {
    station.setPosition(station.position() + Vec3{0, 0, 12 * kFrame});  // full speed
    h.frame(kFrame);
    if (i > 60 * 5) widest = std::max(widest, std::fabs(swingDegrees(straps, rest)));
  }
  EXPECT_GT(widest, 4.5f) << "swinging nearly its full size";
  EXPECT_LE(widest, 6.01f) << "never past it";

  h.frames(60 * 2, 0.0f);  // paused: the swing holds where it is
  EXPECT_GT(sway.swing(), 4.5f);

  h.frames(60 * 15, kFrame);
  EXPECT_EQ(sway.swing(), 0.0f);
  EXPECT_TRUE(sameRotation(straps.localRotation(), rest)) << "stopped: back at rest exactly";

  // A jump of the followed object (put somewhere, as the station is at the end of the track)
  // swings no further than full speed does.
  station.setPosition(station.position() + Vec3{0, 0, 300});
  h.frame(kFrame);
  EXPECT_LE(std::fabs(swingDegrees(straps, rest)), 6.01f);
}

}  // namespace
}  // namespace ow::test
