// Dynamic bodies: a hundred cans copied to one point settle into a heap, a body that falls out
// of the world stops being simulated and stays finite, and the same inputs give the same world.
#include <gtest/gtest.h>

#include "platform/physics/bullet/BulletWorld.h"

#include <algorithm>

#include "physics/PhysicsFixture.h"

namespace ow::test {
namespace {

constexpr Vec3 kHeapAt{16.8f, -0.325f, 84.914f};
constexpr float kFloorTop = -0.5f;

SceneObject& canTemplate(Scene& scene) {
  SceneObject& t = scene.createTemplate("Can");
  Collider& c = t.add<Collider>();
  c.shape = "cylinder";
  c.size = {0.066f, 0.12f, 0.066f};
  c.radius = 0.033f;
  c.height = 0.12f;
  Body& b = t.add<Body>();
  b.mass = 0.35f;
  b.friction = 0.5f;
  b.restitution = 0.2f;
  return t;
}

std::vector<SceneObject*> heap(PhysicsHarness& h, SceneObject& can, int n) {
  std::vector<SceneObject*> cans;
  for (int i = 0; i < n; ++i) cans.push_back(h.scene->copyOf(can, kHeapAt, Quat{}).get());
  return cans;
}

TEST(Bodies, AHundredCansAtOnePointSettleIntoAHeapOnTheFloor) {
  PhysicsHarness h;
  h.floor("Floor", kFloorTop, {16.8f, 0, 84.9f});
  SceneObject& can = canTemplate(*h.scene);
  h.load();
  h.steps(2);
  std::vector<SceneObject*> cans = heap(h, can, 100);
  h.steps(500);  // ten seconds

  EXPECT_EQ(h.bullet->dynamicBodiesInWorld(), 100u);
  float spread = 0;
  for (SceneObject* c : cans) {
    Vec3 p = c->position();
    ASSERT_TRUE(finite(p));
    EXPECT_GT(p.y, kFloorTop + 0.025f) << "a can sank into the floor";
    EXPECT_LT(p.y, kFloorTop + 1.0f);
    spread = std::max(spread, length(Vec3{p.x - kHeapAt.x, 0, p.z - kHeapAt.z}));
  }
  EXPECT_LT(spread, 3.0f) << "a heap, not an explosion";
  int badlyInside = 0;
  for (std::size_t i = 0; i < cans.size(); ++i)
    for (std::size_t j = i + 1; j < cans.size(); ++j)
      if (length(cans[i]->position() - cans[j]->position()) < 0.03f) ++badlyInside;
  EXPECT_EQ(badlyInside, 0);
  EXPECT_LT(h.bullet->awakeDynamicBodies(), 100u) << "most of the heap has come to rest";
}

TEST(Bodies, EveryShapeRestsOnTheFloorAtItsOwnSize) {
  struct Case {
    const char* name;
    const char* shape;
    const char* mesh;
    Vec3 size;
    float radius, height;
    Vec3 centre;
    Vec3 parentScale;
    float restY;  // of the object's origin, on a floor whose top is at 0
  };
  const Case cases[] = {
      {"box", "box", "", {0.4f, 0.6f, 0.4f}, 0, 0, {}, {1, 1, 1}, 0.3f},
      {"sphere", "sphere", "", {}, 0.25f, 0, {}, {1, 1, 1}, 0.25f},
      {"capsule", "capsule", "", {}, 0.2f, 1.0f, {}, {1, 1, 1}, 0.5f},
      {"cylinder", "cylinder", "", {}, 0.1f, 0.5f, {}, {1, 1, 1}, 0.25f},
      {"mesh box", "mesh", "box", {0.5f, 0.2f, 0.5f}, 0, 0, {}, {1, 1, 1}, 0.1f},
      {"mesh sphere", "mesh", "sphere", {0.4f, 0.4f, 0.4f}, 0, 0, {}, {1, 1, 1}, 0.2f},
      {"box under a tall parent", "box", "", {0.5f, 0.5f, 0.5f}, 0, 0, {}, {1, 2, 1}, 0.5f},
      {"box off its centre", "box", "", {0.2f, 0.2f, 0.2f}, 0, 0, {0, 0.5f, 0}, {1, 1, 1}, -0.4f},
  };
  PhysicsHarness h;
  h.floor("Floor", 0, {0, 0, 0}, 40);
  std::vector<SceneObject*> objects;
  float x = -12;
  for (const Case& c : cases) {
    SceneObject& parent = h.object(std::string(c.name) + " parent");
    parent.setLocalScale(c.parentScale);
    SceneObject& o = h.object(c.name, &parent);
    o.setPosition({x += 3, c.restY + 0.3f, 0});
    Collider& col = o.add<Collider>();
    col.shape = c.shape;
    col.mesh = c.mesh;
    col.size = c.size;
    col.radius = c.radius;
    col.height = c.height;
    col.centre = c.centre;
    PhysicsHarness::body(o).uprightOnly = true;
    objects.push_back(&o);
  }
  h.load();
  h.steps(150);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NEAR(objects[i]->position().y, cases[i].restY, 0.015f);
  }
}

// The player never sleeps; what stands near its feet without touching it still falls asleep,
// and what it walks into wakes up.
TEST(Bodies, ThePlayerKeepsAwakeOnlyWhatItTouches) {
  PhysicsHarness h;
  h.floor("Floor", 0);
  SceneObject& player = h.player({0, 0, 0});
  SceneObject& box =
      h.box("Box", {0.32f, 0.05f, 0}, {0.1f, 0.1f, 0.1f});  // 3.6 cm from the capsule's round foot
  PhysicsHarness::body(box);
  h.load();
  h.steps(150);
  EXPECT_FALSE(h.bullet->awake(box)) << "beside the player, within its bounds, asleep";
  EXPECT_NEAR(box.position().x, 0.32f, 0.01f);

  player.find<Body>()->velocity = {1, 0, 0};  // a step toward the box
  h.steps(10);
  EXPECT_TRUE(h.bullet->awake(box));
  EXPECT_GT(box.position().x, 0.35f) << "pushed";
}

// Anything that changes the scene's make-up has the world look at every piece again; bodies
// asleep where the scene has them stay asleep, however their placements round.
TEST(Bodies, ALookAtTheWholeSceneWakesNothing) {
  PhysicsHarness h;
  h.floor("Floor", -0.5f, {16.8f, 0, 84.9f});
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 10; ++i) {
    // A can's make-up: a handle at the drop point, the can below it, tilted; it tumbles to rest.
    SceneObject& holder = h.object("Holder" + std::to_string(i));
    holder.setPosition({i * 0.5f + 16.8f, -0.3f, 84.9f});
    SceneObject& box = h.box("Box", {0, 0, 0}, {0.062f, 0.12f, 0.062f}, &holder);
    box.setLocalPosition({0.01f * i, 0.4f, -0.02f * i});
    box.setLocalEulerDegrees({13.0f * i - 40, 37.0f * i, 7.0f * i - 30});
    PhysicsHarness::body(box);
    boxes.push_back(&box);
  }
  SceneObject& lamp = h.object("Lamp");
  h.load();
  h.steps(200);
  for (SceneObject* b : boxes) ASSERT_FALSE(h.bullet->awake(*b));
  lamp.setActive(false);
  h.steps(1);
  for (SceneObject* b : boxes) EXPECT_FALSE(h.bullet->awake(*b));
}

TEST(Bodies, OneFallingOutOfTheWorldStopsBeingSimulatedAndStaysFinite) {
  PhysicsHarness h;
  SceneObject& box = h.box("Lost", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Body& b = PhysicsHarness::body(box);
  h.load();
  h.steps(260);  // about 130 m of fall at the end of a few seconds
  EXPECT_FALSE(h.bullet->simulated(box));
  EXPECT_EQ(h.bullet->dynamicBodiesInWorld(), 0u);
  const Vec3 gone = box.position();
  EXPECT_TRUE(finite(gone));
  EXPECT_LT(gone.y, bullet::kWorldFloor);
  EXPECT_GT(gone.y, bullet::kWorldFloor - 10.0f);
  h.steps(100);
  EXPECT_EQ(box.position(), gone) << "out of the world it no longer moves";
  EXPECT_EQ(b.velocity, Vec3{});

  // Put back somewhere sensible it is simulated again, from rest.
  h.floor("Floor", 0);
  box.setPosition({0, 2, 0});
  h.steps(100);
  EXPECT_TRUE(h.bullet->simulated(box));
  EXPECT_NEAR(box.position().y, 0.25f, 0.02f);
}

TEST(Bodies, NonFiniteNumbersFromTheGameNeverReachTheWorld) {
  PhysicsHarness h;
  h.floor("Floor", 0);
  SceneObject& box = h.box("Box", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  Body& b = PhysicsHarness::body(box);
  SceneObject& other = h.box("Other", {2, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  PhysicsHarness::body(other);
  h.load();
  h.steps(5);
  b.velocity = {std::nanf(""), 1e30f * 1e30f, 0};
  h.steps(20);
  EXPECT_TRUE(finite(box.position()));
  EXPECT_TRUE(finite(b.velocity));
  EXPECT_NEAR(box.position().y, 0.25f, 0.02f);

  // A placement gone bad takes the body out until it is placed again; the rest goes on.
  box.setPosition({std::nanf(""), 0, 0});
  h.steps(5);
  EXPECT_FALSE(h.bullet->simulated(box));
  EXPECT_TRUE(h.bullet->simulated(other));
  EXPECT_TRUE(finite(other.position()));
  box.setPosition({0, 1, 0});
  h.steps(50);
  EXPECT_TRUE(h.bullet->simulated(box));
  EXPECT_NEAR(box.position().y, 0.25f, 0.02f);
}

// One run of a busy little world: cans, a moving kinematic shelf, a player walking.
std::vector<float> run() {
  PhysicsHarness h;
  h.floor("Floor", kFloorTop, {16.8f, 0, 84.9f});
  SceneObject& shelf = h.object("Shelf");
  shelf.setPosition({15.5f, kFloorTop, 84.9f});
  PhysicsHarness::body(shelf, "kinematic");
  h.box("Board", {15.5f, kFloorTop + 0.1f, 84.9f}, {1, 0.2f, 2}, &shelf);
  SceneObject& player = h.player({18.5f, kFloorTop, 84.9f});
  SceneObject& can = canTemplate(*h.scene);
  h.load();
  std::vector<SceneObject*> cans = heap(h, can, 40);
  std::vector<float> trace;
  for (int i = 0; i < 300; ++i) {
    shelf.setPosition(shelf.position() + Vec3{0.004f, 0, 0});
    player.find<Body>()->velocity.x = -1.2f;
    h.steps(1);
  }
  for (SceneObject* c : cans) {
    Vec3 p = c->position();
    Quat q = c->rotation();
    trace.insert(trace.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  Vec3 p = player.position();
  trace.insert(trace.end(), {p.x, p.y, p.z});
  return trace;
}

TEST(Bodies, SameInputsGiveTheSameWorld) {
  std::vector<float> first = run();
  std::vector<float> second = run();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second) << "bit for bit";
}

}  // namespace
}  // namespace ow::test
