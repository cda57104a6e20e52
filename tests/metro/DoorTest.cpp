// The doors: one step a frame toward open while the scenario's doors are open, toward closed
// while they are closed, along each door's own axes at doorSpeed, scaled by frame time.
#include <gtest/gtest.h>

#include "metro/MetroScene.h"

namespace ow {
namespace {

using test::MetroScene;
using test::Train;

constexpr float kFrame = MetroScene::kFrame;
constexpr float kDefaultStep = 0.06f * 15 * kFrame;  // 0.9 units a second
constexpr float kNear = 1e-6f;

std::vector<SceneObject*> allDoors(MetroScene& s) {
  return {s.train1.rightDoor, s.train1.leftDoor, s.train2.rightDoor, s.train2.leftDoor};
}

TEST(MetroDoors, OpenUntilJustPastTheirLimitsAndThenStayStill) {
  test::Harness h;
  MetroScene s(h);
  s.load();
  std::vector<SceneObject*> doors = allDoors(s);  // right, left, right, left
  std::vector<float> last(doors.size(), 0.0f);
  int rightMoves = 0;
  for (int f = 0; f < 40; ++f) {
    h.frame(kFrame);
    for (std::size_t i = 0; i < doors.size(); ++i) {
      const bool isRight = i % 2 == 0;
      const Vec3 p = doors[i]->localPosition();
      // Right door toward -z while at or above -0.06; left toward +z while at or below 0.06.
      const bool moves = isRight ? last[i] >= -0.06f : last[i] <= 0.06f;
      if (moves) {
        EXPECT_NEAR(p.z, last[i] + (isRight ? -kDefaultStep : kDefaultStep), kNear)
            << doors[i]->name() << " " << f;
        if (i == 0) ++rightMoves;
      } else {
        EXPECT_EQ(p.z, last[i]) << doors[i]->name() << " " << f;
      }
      EXPECT_EQ(p.x, 0.0f);
      EXPECT_EQ(p.y, 0.0f);
      last[i] = p.z;
    }
  }
  EXPECT_GE(rightMoves, 4);
  EXPECT_LE(rightMoves, 5);
  for (std::size_t i = 0; i < doors.size(); ++i) {
    const float z = doors[i]->localPosition().z;
    if (i % 2 == 0) {
      EXPECT_LT(z, -0.06f) << doors[i]->name();
      EXPECT_GT(z, -0.06f - kDefaultStep - kNear) << "at most one step beyond";
    } else {
      EXPECT_GT(z, 0.06f) << doors[i]->name();
      EXPECT_LT(z, 0.06f + kDefaultStep + kNear);
    }
  }
}

TEST(MetroDoors, CloseUntilWithinTheThresholdsThenAreHeldAtTheClosedPosition) {
  test::Harness h;
  MetroScene s(h);
  s.load();
  h.frames(40, kFrame);  // open
  s.scenario->close_door = true;
  float right = s.train1.rightDoor->localPosition().z;
  float left = s.train1.leftDoor->localPosition().z;
  for (int f = 0; f < 12; ++f) {
    h.frame(kFrame);
    const Vec3 r = s.train1.rightDoor->localPosition();
    const Vec3 l = s.train1.leftDoor->localPosition();
    if (right <= -0.005f) {
      EXPECT_NEAR(r.z, right + kDefaultStep, kNear) << "frame " << f;
    } else {
      EXPECT_EQ(r, Vec3(0, 0, 0)) << "frame " << f;
    }
    if (left >= 0.005f) {
      EXPECT_NEAR(l.z, left - kDefaultStep, kNear) << "frame " << f;
    } else {
      EXPECT_EQ(l, Vec3(0, 0, 0)) << "frame " << f;
    }
    right = r.z;
    left = l.z;
  }
  for (SceneObject* d : allDoors(s)) EXPECT_EQ(d->localPosition(), Vec3(0, 0, 0)) << d->name();

  // Held there, all three coordinates, on every frame the doors stay closed.
  s.train1.rightDoor->setLocalPosition({0.2f, -0.1f, 0.003f});
  s.train1.leftDoor->setLocalPosition({-0.3f, 0.1f, -0.004f});
  h.frame(kFrame);
  EXPECT_EQ(s.train1.rightDoor->localPosition(), Vec3(0, 0, 0));
  EXPECT_EQ(s.train1.leftDoor->localPosition(), Vec3(0, 0, 0));

  // Off its frame in x and y: moved along z only until z is within the thresholds, then snapped.
  s.train2.rightDoor->setLocalPosition({0.2f, 0.1f, -0.05f});
  int moving = 0;
  for (; moving < 10 && s.train2.rightDoor->localPosition().z <= -0.005f; ++moving) {
    h.frame(kFrame);
    const Vec3 r = s.train2.rightDoor->localPosition();
    if (r.z <= -0.005f || r.x != 0) {
      EXPECT_NEAR(r.x, 0.2f, kNear);
      EXPECT_NEAR(r.y, 0.1f, kNear);
    }
  }
  h.frame(kFrame);
  EXPECT_EQ(s.train2.rightDoor->localPosition(), Vec3(0, 0, 0)) << "after " << moving << " moves";
}

// The limits of opening (the z of the open directions) and the fixed closing thresholds -0.005
// and 0.005 are all included on the moving side.
TEST(MetroDoors, LimitsAndThresholdsDecideBetweenAStepAndStandingOrTheSnap) {
  struct Case {
    bool closing;
    bool rightDoor;
    float z;
    float after;  // local z after one step
  };
  const Case cases[] = {
      {false, true, -0.06f, -0.06f - kDefaultStep},
      {false, true, -0.0601f, -0.0601f},
      {false, true, 0.5f, 0.5f - kDefaultStep},
      {false, false, 0.06f, 0.06f + kDefaultStep},
      {false, false, 0.0601f, 0.0601f},
      {false, false, -0.5f, -0.5f + kDefaultStep},
      {true, true, -0.005f, -0.005f + kDefaultStep},
      {true, true, -0.0049f, 0},
      {true, true, 0.3f, 0},
      {true, true, -0.02f, -0.02f + kDefaultStep},
      {true, false, 0.005f, 0.005f - kDefaultStep},
      {true, false, 0.0049f, 0},
      {true, false, -0.3f, 0},
      {true, false, 0.02f, 0.02f - kDefaultStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.closing ? "closing " : "opening ") + (c.rightDoor ? "right " : "left ") +
                 std::to_string(c.z));
    test::Harness h;
    MetroScene s(h);
    s.load();
    s.scenario->close_door = c.closing;
    SceneObject* door = c.rightDoor ? s.train1.rightDoor : s.train1.leftDoor;
    door->setLocalPosition({0, 0, c.z});
    h.frame(kFrame);
    EXPECT_NEAR(door->localPosition().z, c.after, kNear);
  }
}

TEST(MetroDoors, AStepIsDoorSpeedTimesFrameTimeAlongTheDoorsOwnAxes) {
  struct Case {
    float doorSpeed;
    float frame;
    float timeScale;
    float step;  // world units
  };
  const Case cases[] = {{15, kFrame, 1, kDefaultStep},
                        {30, kFrame, 1, 2 * kDefaultStep},
                        {15, 1.0f / 30, 1, 2 * kDefaultStep},
                        {15, kFrame, 0.5f, kDefaultStep / 2},
                        {15, kFrame, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.doorSpeed) + " " + std::to_string(c.frame) + " " +
                 std::to_string(c.timeScale));
    test::Harness h;
    MetroScene s(h);
    // Train 2's right door hangs in a frame that is doubled in size and turned a quarter right:
    // the door's own forward is the world's +x, and the parent's scale plays no part.
    SceneObject& frame = h.object("Frame", s.train2.base);
    frame.setLocalScale({2, 2, 2});
    frame.setLocalEulerDegrees({0, 90, 0});
    s.train2.rightDoor->setParent(&frame, false);
    s.train1.metro->doorSpeed = c.doorSpeed;
    s.train2.metro->doorSpeed = c.doorSpeed;
    s.load();
    h.rt->time().timeScale = c.timeScale;
    const Vec3 before = s.train2.rightDoor->position();
    h.frame(c.frame);
    EXPECT_NEAR(s.train1.rightDoor->localPosition().z, -c.step, kNear);
    EXPECT_NEAR(s.train1.leftDoor->localPosition().z, c.step, kNear);
    const Vec3 moved = s.train2.rightDoor->position() - before;
    EXPECT_NEAR(moved.x, -c.step, kNear) << "the door's own -z is the world's -x";
    EXPECT_NEAR(moved.y, 0, kNear);
    EXPECT_NEAR(moved.z, 0, kNear);
    EXPECT_NEAR(s.train2.rightDoor->localPosition().z, -c.step / 2, kNear) << "local to the doubled frame";
  }
}

TEST(MetroDoors, AFrameTimeOfZeroMovesNoDoorEitherWay) {
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing);
    test::Harness h;
    MetroScene s(h);
    s.load();
    h.frames(2, kFrame);  // part open
    s.scenario->close_door = closing;
    h.rt->time().timeScale = 0;
    std::vector<Vec3> before;
    for (SceneObject* d : allDoors(s)) before.push_back(d->localPosition());
    h.frames(30, kFrame);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(allDoors(s)[i]->localPosition(), before[i]);
  }
}

// The doors of both trains close when either is boarded, and open again when the scenario says.
TEST(MetroDoors, BothTrainsDoorsMoveWhicheverTrainWasBoarded) {
  for (int which : {1, 2}) {
    SCOPED_TRACE(which);
    test::Harness h;
    MetroScene s(h);
    s.load();
    s.touch(which == 1 ? s.train1 : s.train2);
    s.steps(301);
    EXPECT_LT(s.train1.rightDoor->localPosition().z, -0.06f) << "open while the player stood";
    EXPECT_GT(s.train2.leftDoor->localPosition().z, 0.06f);
    s.steps(1);  // boarded: this frame's step already closes
    EXPECT_TRUE(s.scenario->close_door);
    for (Train* t : {&s.train1, &s.train2}) {
      EXPECT_GT(t->rightDoor->localPosition().z, -0.06f) << t->base->name();
      EXPECT_LT(t->leftDoor->localPosition().z, 0.06f) << t->base->name();
    }
    s.steps(10);
    for (SceneObject* d : allDoors(s)) EXPECT_EQ(d->localPosition(), Vec3(0, 0, 0)) << d->name();
    s.scenario->close_door = false;
    s.steps(10);
    for (Train* t : {&s.train1, &s.train2}) {
      EXPECT_LT(t->rightDoor->localPosition().z, -0.06f);
      EXPECT_GT(t->leftDoor->localPosition().z, 0.06f);
    }
  }
}

// A missing reference ends that frame's step where it is used; the next frame tries again.
TEST(MetroDoors, MissingReferencesStopTheStepWhereTheyAreUsed) {
  enum class Lack { RightDoor, LeftDoor, Scenario };
  for (Lack lack : {Lack::RightDoor, Lack::LeftDoor, Lack::Scenario}) {
    SCOPED_TRACE(static_cast<int>(lack));
    test::Harness h;
    MetroScene s(h);
    SceneObject* right = s.train1.rightDoor;
    SceneObject* left = s.train1.leftDoor;
    if (lack == Lack::RightDoor) s.train1.metro->rightDoor = Ref<SceneObject>();
    if (lack == Lack::LeftDoor) s.train1.metro->leftDoor = Ref<SceneObject>();
    s.load();
    if (lack == Lack::Scenario) ScenarioManager::instance.reset();
    h.frames(3, kFrame);
    const bool rightMoves = lack == Lack::LeftDoor;
    EXPECT_EQ(right->localPosition().z != 0, rightMoves);
    EXPECT_EQ(left->localPosition().z, 0.0f);
    const std::vector<std::string> errors = h.errors();
    ASSERT_EQ(errors.size(), lack == Lack::Scenario ? 6u : 3u) << "each frame, each failing train";
    const char* call = lack == Lack::Scenario ? "metroManager on \"Base1\", frame"
                                              : "metroManager on \"Base1\", stepped routine";
    EXPECT_NE(errors[0].find(call), std::string::npos) << errors[0];
    if (lack != Lack::Scenario) {
      EXPECT_LT(s.train2.rightDoor->localPosition().z, 0.0f) << "the other train is unaffected";
    }
  }
}

}  // namespace
}  // namespace ow
