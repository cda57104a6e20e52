// Contacts and overlaps as the Bullet stage reports them: begin, a continue on every step while
// the touch lasts (asleep or not), end; overlaps for trigger volumes only.
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"

namespace ow::test {
namespace {

TEST(ContactReport, FallingBoxBeginsOnceThenContinuesEveryStepThenEnds) {
  PhysicsHarness h;
  SceneObject& floor = h.floor("Floor", 0);
  SceneObject& box = h.box("Box", {0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
  PhysicsHarness::body(box);
  auto& floorLog = floor.add<ContactLog>();
  auto& boxLog = box.add<ContactLog>();
  h.load();

  int landedAt = -1;
  for (int i = 0; i < 100 && landedAt < 0; ++i) {
    h.steps(1);
    if (boxLog.by["Floor"].begin) landedAt = i;
  }
  ASSERT_GE(landedAt, 0) << "the box never landed";
  EXPECT_GT(landedAt, 10);  // it fell for a while first

  // Resting, then asleep: one continue per step all along, on both parties.
  h.steps(300);
  EXPECT_FALSE(h.bullet->awake(box)) << "a resting box goes to sleep";
  for (ContactLog* log : {&floorLog, &boxLog}) {
    ContactLog::Counts t = log->total();
    EXPECT_EQ(t.begin, 1);
    EXPECT_EQ(t.lasting, 300);
    EXPECT_EQ(t.end, 0);
    EXPECT_EQ(t.enter + t.leave, 0);
  }
  EXPECT_EQ(boxLog.events.front(), "begin Floor");
  EXPECT_EQ(floorLog.events.front(), "begin Box");
  EXPECT_NEAR(box.position().y, 0.25f, 0.02f);

  // Lifted away: it ends at once, and nothing more is said.
  box.setPosition({0, 3, 0});
  h.steps(1);
  EXPECT_EQ(boxLog.total().end, 1);
  EXPECT_EQ(floorLog.total().end, 1);
  EXPECT_EQ(boxLog.total().lasting, 300);
  h.steps(5);
  EXPECT_EQ(boxLog.total().lasting, 300);
  EXPECT_LT(box.position().y, 3.0f) << "woken by the move, it falls again";
}

TEST(ContactReport, PlayerStandingStillOnATrainBaseKeepsReportingEveryStep) {
  PhysicsHarness h;
  SceneObject& base = h.box("Base1", {0, -0.6f, 0}, {3.2f, 0.2f, 24});
  auto& baseLog = base.add<ContactLog>();
  SceneObject& player = h.player({0, -0.5f, 0});
  h.load();
  h.steps(50);  // settle
  ASSERT_EQ(baseLog.by["Player"].begin, 1);
  const int before = baseLog.by["Player"].lasting;
  const Vec3 at = player.position();

  h.steps(400);
  EXPECT_EQ(baseLog.by["Player"].lasting - before, 400) << "one continue per step, never asleep";
  EXPECT_EQ(baseLog.by["Player"].end, 0);
  EXPECT_EQ(baseLog.by["Player"].begin, 1);
  EXPECT_TRUE(h.bullet->awake(player));
  EXPECT_NEAR(player.position().x, at.x, 0.01f);
  EXPECT_NEAR(player.position().z, at.z, 0.01f);
  EXPECT_NEAR(player.position().y, -0.5f + 0.9f, 0.02f);
  EXPECT_TRUE(sameRotation(player.rotation(), Quat{}));
}

TEST(ContactReport, TriggersReportOverlapsAndNeverContacts) {
  PhysicsHarness h;
  h.floor("Floor", 0);
  SceneObject& gate = h.box("Gate", {0, 2, 0}, {2, 1, 2});
  gate.find<Collider>()->trigger = true;
  auto& gateLog = gate.add<ContactLog>();
  SceneObject& ball = h.ball({0, 4, 0});
  auto& ballLog = ball.add<ContactLog>();
  h.load();
  h.steps(150);

  EXPECT_NEAR(ball.position().y, 0.2f, 0.02f) << "it fell through the volume onto the floor";
  EXPECT_EQ(gateLog.events, (std::vector<std::string>{"enter Ball", "leave Ball"}));
  EXPECT_EQ(ballLog.by["Gate"].enter, 1);
  EXPECT_EQ(ballLog.by["Gate"].leave, 1);
  EXPECT_EQ(ballLog.by["Gate"].begin + ballLog.by["Gate"].lasting + ballLog.by["Gate"].end, 0);
  EXPECT_EQ(ballLog.by["Floor"].begin, 1);
}

// A volume overlaps what really reaches into it, however deep, and not what only shares its
// bounds: a player wholly inside, a ball pressing into a face, a ball just off a face or a corner.
TEST(ContactReport, ATriggerOverlapsWhatReachesIntoItAndNothingElse) {
  struct Case {
    const char* what;
    bool player;  // the player standing at the origin, else a ball of radius 0.2 resting there
    Vec3 centre;  // the volume's centre
    Vec3 size;
    bool overlaps;
  };
  const Case cases[] = {
      {"player wholly inside", true, {0, 1, 0}, {3, 3, 3}, true},
      {"ball pressing into a face", false, {0.6f, 0.2f, 0}, {1, 1, 1}, true},
      {"ball a little off a face", false, {0.8f, 0.2f, 0}, {1, 1, 1}, false},
      {"ball beside a corner, inside its bounds", false, {0.65f, 0.85f, 0}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsHarness h;
    h.floor("Floor", 0);
    SceneObject& gate = h.box("Gate", c.centre, c.size);
    gate.find<Collider>()->trigger = true;
    auto& gateLog = gate.add<ContactLog>();
    if (c.player) {
      h.player({0, 0, 0});
    } else {
      h.ball({0, 0.2f, 0});
    }
    h.load();
    h.steps(20);
    EXPECT_EQ(gateLog.total().enter, c.overlaps ? 1 : 0);
    EXPECT_EQ(gateLog.total().leave, 0);
  }
}

TEST(ContactReport, ABodysOwnTriggerNeverReportsItsOwnColliders) {
  PhysicsHarness h;
  h.floor("Floor", 0);
  SceneObject& cart = h.box("Cart", {0, 0.5f, 0}, {1, 1, 1});
  PhysicsHarness::body(cart);
  SceneObject& sensor = h.box("Sensor", {0, 0.5f, 0}, {3, 3, 3}, &cart);
  sensor.find<Collider>()->trigger = true;
  auto& sensorLog = sensor.add<ContactLog>();
  SceneObject& crate = h.box("Crate", {3, 0.5f, 0}, {1, 1, 1});
  PhysicsHarness::body(crate);
  h.load();
  h.steps(20);
  // Carried by a dynamic body, it reports the static floor it reaches into, never its own body.
  EXPECT_EQ(sensorLog.events, (std::vector<std::string>{"enter Floor"}));

  // The cart drives to the crate: its sensor, carried along, finds it.
  for (int i = 0; i < 60; ++i) {
    cart.find<Body>()->velocity = {1.5f, 0, 0};
    h.steps(1);
  }
  EXPECT_EQ(sensorLog.events, (std::vector<std::string>{"enter Floor", "enter Crate"}));
  EXPECT_GT(cart.position().x, 0.8f);
}

TEST(ContactReport, InactiveObjectsLeaveTheWorldAndComeBackDestroyedOnesLeaveForGood) {
  PhysicsHarness h;
  SceneObject& floor = h.floor("Floor", 0);
  auto& floorLog = floor.add<ContactLog>();
  SceneObject& box = h.box("Box", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  PhysicsHarness::body(box);
  h.load();
  h.steps(10);
  ASSERT_EQ(floorLog.by["Box"].begin, 1);

  box.setActive(false);
  h.steps(10);
  EXPECT_EQ(floorLog.by["Box"].end, 1);
  EXPECT_FALSE(h.bullet->simulated(box));
  EXPECT_EQ(h.bullet->dynamicBodiesInWorld(), 0u);

  box.setActive(true);
  h.steps(10);
  EXPECT_EQ(floorLog.by["Box"].begin, 2);
  EXPECT_TRUE(h.bullet->simulated(box));

  // Destroyed, it leaves the world; the floor is told nothing more about it.
  h.scene->destroy(box);
  h.steps(10);
  EXPECT_EQ(h.bullet->dynamicBodiesInWorld(), 0u);
  EXPECT_EQ(h.bullet->piecesInWorld(), 1u);
  EXPECT_EQ(floorLog.by["Box"].lasting, 9 + 9) << "nine continues after each begin, none after";
}

TEST(ContactReport, CollidersAddedLaterJoinBeforeTheNextStep) {
  PhysicsHarness h;
  SceneObject& floor = h.floor("Floor", 0);
  auto& floorLog = floor.add<ContactLog>();
  h.load();
  h.steps(5);
  // Made between frames, as a copy of a template would be: it is in the next step.
  SceneObject& late = h.box("Late", {0, 0.24f, 0}, {0.5f, 0.5f, 0.5f});
  PhysicsHarness::body(late);
  h.steps(1);
  EXPECT_EQ(floorLog.by["Late"].begin, 1);
  // A collider added to an existing object joins too.
  SceneObject& shelf = h.object("Shelf");
  shelf.setPosition({3, 0.2f, 0});
  h.steps(1);
  Collider& c = shelf.add<Collider>();
  c.size = {0.4f, 0.4f, 0.4f};
  PhysicsHarness::body(shelf);
  h.steps(1);
  EXPECT_EQ(floorLog.by["Shelf"].begin, 1);
}

}  // namespace
}  // namespace ow::test
