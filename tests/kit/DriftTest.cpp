// A figure's idle motion: it swings about where it was placed, within its reach, comes back to
// the same placement every period, breathes along its height, and holds still while paused.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kit/Drift.h"
#include "support/Harness.h"

namespace ow::test {
namespace {

// Takes one figure through a full sway period, a restart partway into the next and a pause, each
// stage starting from the pose the last one left.
constexpr float kFrame = 1.0f / 60.0f;

TEST(Drift, SwingsAboutItsPlacementWithinReachAndRepeatsEachPeriod) {
  Harness h;
  SceneObject& figure = h.object("Figure");
  const Vec3 rest{2, 0, 5};
  figure.setLocalPosition(rest);
  figure.setLocalScale({1.5f, 1.5f, 1.5f});
  Drift& d = figure.add<Drift>();
  d.sway = {0.5f, 0, 0.5f};
  d.swayPeriod = {4, 4, 4};
  d.turn = {0, 20, 0};
  d.turnPeriod = {4, 4, 4};
  d.breathe = 0.02f;
  d.breathePeriod = 2;
  h.load();
  float widest = 0, tallest = 0, shortest = 10;
  // Taken after loading, not from rest, so the return check holds wherever in its swing the figure
  // begins.
  Vec3 start = figure.localPosition();
  Quat startTurn = figure.localRotation();
  // 240 frames at 1/60 s make 4 s: one sway and turn period, two breaths.
  for (int i = 0; i < 240; ++i) {  // one period
    h.frame(kFrame);
    const Vec3 off = figure.localPosition() - rest;
    widest = std::max(widest, length(off));
    // x and z may both reach 0.5 at once, so the bound is the diagonal, about 0.707.
    EXPECT_LE(length(off), 0.5f * std::sqrt(2.0f) + 1e-3f);
    tallest = std::max(tallest, figure.localScale().y);
    shortest = std::min(shortest, figure.localScale().y);
  }
  EXPECT_GT(widest, 0.45f) << "it moves";
  EXPECT_GT(tallest, 1.5f * 1.005f) << "it breathes in";
  EXPECT_LT(shortest, 1.5f * 0.995f) << "and out";
  EXPECT_LT(length(figure.localPosition() - start), 1e-3f) << "a period brings it back";
  // Turned directions are compared because a quaternion and its negative are the same rotation.
  const Vec3 turned = figure.localRotation().rotate({0, 0, 1}), first = startTurn.rotate({0, 0, 1});
  EXPECT_LT(length(turned - first), 1e-3f);

  h.frames(50, kFrame);
  // No frame runs before the check, so restart itself has to place the figure.
  d.restart();
  EXPECT_LT(length(figure.localPosition() - start), 1e-3f) << "restarted, it is where it began";

  h.rt->time().timeScale = 0;
  const Vec3 held = figure.localPosition();
  h.frames(30, kFrame);
  EXPECT_EQ(figure.localPosition().x, held.x) << "paused, it holds still";
  EXPECT_EQ(figure.localPosition().z, held.z);
  EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace ow::test
