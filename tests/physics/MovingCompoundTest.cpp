// A kinematic body with many child colliders (the station) is one compound that follows its
// scene object: what rests on it is carried or left behind as friction allows, its trigger
// children report where they are now, and objects re-parented under it move with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "physics/PhysicsFixture.h"

namespace ow::test {
namespace {

struct Station {
  SceneObject* root;
  SceneObject* floor;
  SceneObject* gate;
  SceneObject* bench;
};

// A station with a floor (top at y 0, x and z -10..10), a wall, rows of tiles, a trigger gate
// off to one side and a bench that starts inactive.
Station buildStation(PhysicsHarness& h) {
  Station s;
  s.root = &h.object("Station");
  PhysicsHarness::body(*s.root, "kinematic");
  s.floor = &h.box("PlatformFloor", {0, -0.1f, 0}, {20, 0.2f, 20}, s.root);
  h.box("Wall", {9.5f, 1, 0}, {0.5f, 2, 20}, s.root);
  for (int i = 0; i < 12; ++i)
    h.box("Tile" + std::to_string(i), {-8.0f + i, 3, -9}, {0.9f, 0.1f, 0.9f}, s.root);
  s.gate = &h.box("Gate", {-6, 1, 30}, {2, 2, 2}, s.root);
  s.gate->find<Collider>()->trigger = true;
  s.bench = &h.box("Bench", {4, 0.25f, 4}, {1, 0.5f, 0.4f}, s.root);
  s.bench->setActive(false);
  return s;
}

SceneObject& crateOn(PhysicsHarness& h, Vec3 at) {
  SceneObject& c = h.box("Crate", {at.x, at.y + 0.25f, at.z}, {0.5f, 0.5f, 0.5f});
  PhysicsHarness::body(c);
  return c;
}

TEST(MovingCompound, IsOneCollisionObjectAndCarriesWhatRestsOnIt) {
  PhysicsHarness h;
  Station s = buildStation(h);
  auto& stationLog = s.root->add<ContactLog>();
  auto& floorLog = s.floor->add<ContactLog>();
  SceneObject& crate = crateOn(h, {0, 0, 0});
  auto& crateLog = crate.add<ContactLog>();
  h.load();
  h.steps(30);
  EXPECT_EQ(h.bullet->piecesInWorld(), 3u) << "station solids, station gate, crate";
  ASSERT_EQ(crateLog.events.front(), "begin Station");
  EXPECT_EQ(crateLog.colliders.front(), "PlatformFloor") << "the child collider it touched";
  EXPECT_EQ(floorLog.by["Crate"].begin, 1);
  EXPECT_EQ(stationLog.by["Crate"].begin, 1);

  // One metre a second along x for three seconds, moved by its placement frame by frame.
  const float crateX = crate.position().x;
  for (int i = 0; i < 150; ++i) {
    s.root->setPosition(s.root->position() + Vec3{0.02f, 0, 0});
    h.steps(1);
  }
  EXPECT_NEAR(crate.position().x - crateX, 3.0f, 0.15f);
  EXPECT_NEAR(crate.position().y, 0.25f, 0.02f);
  EXPECT_EQ(crateLog.by["Station"].begin, 1);
  EXPECT_EQ(crateLog.by["Station"].end, 0);
}

TEST(MovingCompound, SnatchedAwayFastItLeavesWhatRestsOnItBehind) {
  PhysicsHarness h;
  Station s = buildStation(h);
  SceneObject& crate = crateOn(h, {0, 0, 0});
  h.load();
  h.steps(30);
  for (int i = 0; i < 60; ++i) {
    s.root->setPosition(s.root->position() + Vec3{0.5f, 0, 0});  // 25 m/s: friction cannot keep up
    h.steps(1);
  }
  EXPECT_LT(crate.position().x, 2.0f);
  EXPECT_LT(crate.position().y, -1.0f) << "the floor slid out from under it";
}

// Moves the station along x at `speed`, a 60th of a second a frame, as a script does: frames
// and physics steps (50 a second) do not line up.
void ride(PhysicsHarness& h, SceneObject& station, float speed, int frames,
          const std::function<void()>& each = {}) {
  constexpr float kFrame = 1.0f / 60;
  for (int i = 0; i < frames; ++i) {
    station.setPosition(station.position() + Vec3{speed * kFrame, 0, 0});
    h.frames(1, kFrame);
    if (each) each();
  }
}

TEST(MovingCompound, WhatRestsOnItAtASteadySpeedRidesAlongAndMovesOnWhenItStops) {
  PhysicsHarness h;
  Station s = buildStation(h);
  SceneObject& crate = crateOn(h, {-4, 0, 0});
  auto& crateLog = crate.add<ContactLog>();
  h.load();
  h.steps(60);

  ride(h, *s.root, 2, 60 * 3);
  ASSERT_EQ(h.bullet->carriedBodies(), 1u) << "at rest on the floor for a second";
  const float onFloor = crate.position().x - s.root->position().x;
  const int lasting = crateLog.by["Station"].lasting;
  std::vector<float> speeds;
  ride(h, *s.root, 2, 60, [&] { speeds.push_back(crate.find<Body>()->velocity.x); });
  EXPECT_EQ(h.bullet->carriedBodies(), 1u);
  EXPECT_FLOAT_EQ(crate.position().x - s.root->position().x, onFloor) << "still on the same spot";
  EXPECT_NEAR(crate.position().y, 0.25f, 0.02f);
  EXPECT_EQ(crateLog.by["Station"].lasting, lasting + 50) << "a contact report every step";
  EXPECT_EQ(crateLog.by["Station"].end, 0);
  for (float v : speeds) EXPECT_FLOAT_EQ(v, speeds.front());
  EXPECT_NEAR(speeds.front(), 2, 0.01f) << "the distance over the game time, not over the step";

  // It stops dead: the crate slides on at the speed it rode at until friction stops it.
  h.frames(30, 1.0f / 60);
  EXPECT_EQ(h.bullet->carriedBodies(), 0u);
  const float slid = crate.position().x - s.root->position().x - onFloor;
  EXPECT_GT(slid, 0.15f);
  EXPECT_LT(slid, 0.6f);
  EXPECT_EQ(crateLog.by["Station"].end, 0) << "it slid, it never left the floor";
}

TEST(MovingCompound, ACarriedBodyThatIsHitIsSimulatedAgainAndRidesOnWithWhatHitIt) {
  PhysicsHarness h;
  Station s = buildStation(h);
  SceneObject& crate = crateOn(h, {-4, 0, 0});
  h.load();
  h.steps(60);
  ride(h, *s.root, 2, 60 * 3);
  ASSERT_EQ(h.bullet->carriedBodies(), 1u);

  // A second crate dropped onto it from half a metre, moving as the station does.
  SceneObject& second = crateOn(h, {crate.position().x, 1.0f, 0});
  PhysicsHarness::body(second);
  second.find<Body>()->velocity = {2, 0, 0};
  std::size_t fewest = 2;
  ride(h, *s.root, 2, 60 * 4, [&] { fewest = std::min(fewest, h.bullet->carriedBodies()); });
  EXPECT_EQ(fewest, 0u) << "the hit crate was let go";
  EXPECT_EQ(h.bullet->carriedBodies(), 2u) << "the stack came to rest and rides along again";
  EXPECT_NEAR(second.position().y, 0.75f, 0.03f) << "on top of the first";
  EXPECT_NEAR(second.position().x, crate.position().x, 0.2f);
}

TEST(MovingCompound, ItsTriggerReportsWhereItIsNow) {
  PhysicsHarness h;
  Station s = buildStation(h);
  auto& gateLog = s.gate->add<ContactLog>();
  h.box("Stand", {24, -0.5f, 30}, {4, 1, 4});
  SceneObject& probe = h.box("Probe", {24, 0.25f, 30}, {0.5f, 0.5f, 0.5f});
  PhysicsHarness::body(probe);
  h.load();
  h.steps(30);
  EXPECT_TRUE(gateLog.events.empty());

  s.root->setPosition({30, 0, 0});  // the gate (local x -6) now stands over the probe
  h.steps(2);
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Probe"}));
  s.root->setPosition({0, 0, 0});
  h.steps(2);
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Probe", "leave Probe"}));
  EXPECT_NEAR(probe.position().x, 24, 0.01f) << "a trigger never pushes";
}

TEST(MovingCompound, ChangingItsChildrenKeepsTheContactsGoing) {
  PhysicsHarness h;
  Station s = buildStation(h);
  SceneObject& crate = crateOn(h, {-3, 0, -3});
  auto& crateLog = crate.add<ContactLog>();
  h.load();
  h.steps(30);
  ASSERT_EQ(crateLog.by["Station"].begin, 1);

  s.bench->setActive(true);  // the station's compound gets another child
  h.steps(10);
  s.bench->setActive(false);
  h.steps(10);
  EXPECT_EQ(crateLog.by["Station"].begin, 1);
  EXPECT_EQ(crateLog.by["Station"].end, 0);
  EXPECT_EQ(crateLog.by["Station"].lasting, 49);
  EXPECT_EQ(h.bullet->piecesInWorld(), 3u);

  // A crate dropped on the bench while it is there lands on it, on top of the floor's height.
  s.bench->setActive(true);
  crate.setPosition({4, 1.5f, 4});
  h.steps(80);
  EXPECT_NEAR(crate.position().y, 0.75f, 0.03f);
  EXPECT_EQ(crateLog.colliders.back(), "Bench");
}

TEST(MovingCompound, ObjectsReParentedUnderItMoveWithIt) {
  PhysicsHarness h;
  Station s = buildStation(h);
  SceneObject& post = h.box("Post", {50, 1, 0}, {1, 2, 1});  // static on its own
  h.load();
  h.steps(5);
  EXPECT_EQ(h.bullet->piecesInWorld(), 3u);
  post.setParent(s.root);
  h.steps(1);
  EXPECT_EQ(h.bullet->piecesInWorld(), 2u) << "the post became part of the station";

  s.root->setPosition({10, 0, 0});
  SceneObject& ball = h.ball({60, 3, 0});
  auto& ballLog = ball.add<ContactLog>();
  h.steps(60);
  EXPECT_NEAR(ball.position().y, 2.2f, 0.03f) << "resting on the post where the station took it";
  ASSERT_FALSE(ballLog.colliders.empty());
  EXPECT_EQ(ballLog.colliders.front(), "Post");
  EXPECT_EQ(ballLog.events.front(), "begin Station");
}

}  // namespace
}  // namespace ow::test
