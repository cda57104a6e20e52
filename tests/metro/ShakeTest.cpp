// The ride shake: on every frame of a ride on the boarded train a new shake routine starts,
// raises the camera a little each frame for shakeTime, and puts it back where it found it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "metro/MetroScene.h"

namespace ow {
namespace {

using test::MetroScene;

constexpr float kFrame = MetroScene::kFrame;
constexpr float kY0 = MetroScene::kCameraHeight;
constexpr std::size_t kDoorRoutines = 2;  // one door step of each train waits for the next frame

void rideOn(MetroScene& s, test::Train& t) {
  s.board(t);
  s.waitForDeparture();
}

TEST(MetroShake, NoShakeWhenTheDepartingTrainIsNoLongerBoarded) {
  test::Harness h;
  MetroScene s(h);
  s.load();
  s.board(s.train1);
  s.leave(s.train1);  // off again before the departure: the train is idle
  s.steps(1);
  s.waitForDeparture();
  ASSERT_TRUE(s.scenario->departure_metro1);
  for (int f = 0; f < 120; ++f) {
    h.frame(kFrame);
    ASSERT_EQ(s.camera->localPosition(), Vec3(0, kY0, 0)) << "frame " << f;
    ASSERT_EQ(h.rt->runningRoutines(), kDoorRoutines);
  }
}

// Frame time 0 starts a routine all the same, and none of them ages: they all run on together
// once time flows again.
TEST(MetroShake, ANewRoutineStartsOnEveryFrameOfTheRideEvenWhilePaused) {
  test::Harness h;
  MetroScene s(h);
  s.load();
  rideOn(s, s.train1);
  ASSERT_EQ(h.rt->runningRoutines(), kDoorRoutines) << "the departure came after this frame's hooks";
  h.rt->time().timeScale = 0;
  for (std::size_t f = 1; f <= 20; ++f) {
    h.frame(kFrame);
    ASSERT_EQ(h.rt->runningRoutines(), kDoorRoutines + f) << "only the boarded train shakes";
  }
  EXPECT_EQ(s.camera->localPosition(), Vec3(0, kY0, 0));

  h.rt->time().timeScale = 1;
  h.frame(kFrame);
  EXPECT_EQ(h.rt->runningRoutines(), kDoorRoutines + 21);
  // Each of the 21 routines made one step of 0.001 times frame time times shakeSpeed.
  const float step = 0.001f * kFrame * 2;
  EXPECT_NEAR(s.camera->localPosition().y - kY0, 21 * step, 2e-6f);
  EXPECT_GT(s.camera->localPosition().y - kY0, 20.5f * step);

  h.frames(57, kFrame);
  EXPECT_EQ(h.rt->runningRoutines(), kDoorRoutines + 20 + 58) << "none has run its second yet";
  h.frames(5, kFrame);
  const std::size_t running = h.rt->runningRoutines() - kDoorRoutines;
  EXPECT_GE(running, 59u) << "the paused ones ended together";
  EXPECT_LE(running, 61u);
}

// Each routine puts the camera back where it found it: the last to end leaves it below the
// highest it reached (a ride of one frame, one routine, exactly where it was).
TEST(MetroShake, TheCameraNeverDropsBelowItsPlaceBeforeTheRideAndNoRoutineOutlastsTheRideByShakeTime) {
  struct Case {
    float frame;
    float shakeTime;
    float shakeSpeed;
    float ride = 4;  // seconds
  };
  const Case cases[] = {{kFrame, 1, 2},      {1.0f / 30, 1, 2}, {0.25f, 1, 2},
                        {kFrame, 0.5f, 100}, {1.0f / 3, 2, 2},  {kFrame, 1, 2, kFrame}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame) + " " + std::to_string(c.shakeTime) + " " +
                 std::to_string(c.shakeSpeed));
    test::Harness h;
    MetroScene s(h);
    s.train2.metro->shakeTime = c.shakeTime;
    s.train2.metro->shakeSpeed = c.shakeSpeed;
    s.load();
    rideOn(s, s.train2);
    float highest = kY0;
    const int rideFrames = static_cast<int>(std::ceil(c.ride / c.frame));
    for (int f = 0; f < rideFrames; ++f) {
      h.frame(c.frame);
      const Vec3 p = s.camera->localPosition();
      ASSERT_GE(p.y, kY0) << "frame " << f;
      ASSERT_EQ(p.x, 0.0f);
      ASSERT_EQ(p.z, 0.0f);
      highest = std::max(highest, p.y);
    }
    EXPECT_GT(highest, kY0) << "it shook";
    EXPECT_GT(h.rt->runningRoutines(), kDoorRoutines);

    // The arrival clears the flags: no new routine, and the last ones end within shakeTime.
    s.scenario->close_door = false;
    s.scenario->departure_metro2 = false;
    const int after = static_cast<int>(std::ceil(c.shakeTime / c.frame)) + 1;
    for (int f = 0; f < after; ++f) {
      h.frame(c.frame);
      ASSERT_GE(s.camera->localPosition().y, kY0) << "frame " << f;
      highest = std::max(highest, s.camera->localPosition().y);
    }
    EXPECT_EQ(h.rt->runningRoutines(), kDoorRoutines);
    const Vec3 rest = s.camera->localPosition();
    EXPECT_GE(rest.y, kY0);
    EXPECT_LT(rest.y, highest) << "the last routine put the camera back";
    if (rideFrames == 1) {
      EXPECT_EQ(rest, Vec3(0, kY0, 0));
    }
    h.frames(10, c.frame);
    EXPECT_EQ(s.camera->localPosition(), rest);
  }
}

// One routine's step: a rise of 0.001 times frame time times shakeSpeed, the factor held to 0..1.
TEST(MetroShake, AStepRisesByAThousandthScaledByFrameTimeAndShakeSpeedClamped) {
  struct Case {
    float shakeSpeed;
    float factor;
  };
  for (const Case& c : {Case{2, kFrame * 2}, Case{30, 0.5f}, Case{100, 1}, Case{-1, 0}}) {
    SCOPED_TRACE(c.shakeSpeed);
    test::Harness h;
    MetroScene s(h);
    s.train1.metro->shakeSpeed = c.shakeSpeed;
    s.load();
    rideOn(s, s.train1);
    h.frame(kFrame);  // the first routine's first step
    EXPECT_NEAR(s.camera->localPosition().y - kY0, 0.001f * c.factor, 2e-7f);
  }
}

TEST(MetroShake, WithoutACameraEveryShakeFailsAtOnce) {
  test::Harness h;
  MetroScene s(h, {.camera = false});
  s.load();
  rideOn(s, s.train1);
  const std::size_t before = h.errors().size();
  h.frames(3, kFrame);
  const std::vector<std::string> errors = h.errors();
  ASSERT_EQ(errors.size(), before + 3);
  EXPECT_NE(errors.back().find("metroManager on \"Base1\", stepped routine"), std::string::npos)
      << errors.back();
  EXPECT_EQ(s.camera->localPosition(), Vec3(0, kY0, 0));
  EXPECT_EQ(h.rt->runningRoutines(), kDoorRoutines);
}

}  // namespace
}  // namespace ow
