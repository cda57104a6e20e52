// The game scene on the Bullet stage: the player stands on the platform, and standing still in
// train 1 makes it depart and ride to the next station, all from physics contacts.
#include <gtest/gtest.h>

#include <algorithm>

#include "Script/ScenarioManager.h"
#include "physics/PhysicsFixture.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualPad.h"
#include "platform/kit/PlayerController.h"
#include "platform/sceneio/SceneFile.h"

namespace ow::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct GameScene : PhysicsHarness {
  GameScene() {
    rt->resources().setRoot(OSTWICK_BUILD_DIR "/assets");
    rt->clockMillisecondOverride = 7;
    std::string error;
    auto s = loadSceneFile(OSTWICK_SOURCE_DIR "/assets/scenes/Ostwick.json", rt->resources(), error);
    if (!s) ADD_FAILURE() << error;
    rt->loadScene(std::move(s));
    scene = rt->scene();
    player = scene ? scene->findAnyByName("Player").get() : nullptr;
  }
  int count(const std::string& text) const {
    auto all = lines();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
  }
  SceneObject* player = nullptr;
};

TEST(GameScene, ThePlayerStandsOnThePlatform) {
  GameScene g;
  ASSERT_TRUE(g.player);
  const Vec3 start = g.player->position();
  g.frames(600, kFrame);
  EXPECT_TRUE(g.bullet->simulated(*g.player));
  EXPECT_NEAR(g.player->position().y, start.y, 0.02f);
  EXPECT_NEAR(g.player->position().x, start.x, 0.02f);
  EXPECT_NEAR(g.player->position().z, start.z, 0.02f);
  EXPECT_TRUE(g.errors().empty()) << g.errors().front();
}

TEST(GameScene, StandingInTrainOneDepartsAndRidesToTheNextStation) {
  GameScene g;
  ASSERT_TRUE(g.player);
  SceneObject* base = g.scene->findAnyByName("Base1").get();
  ASSERT_TRUE(base);
  g.player->setPosition({0, 0.45f, 78});  // dropped onto the floor of train 1
  g.frames(30, kFrame);
  EXPECT_EQ(g.player->parent(), base) << "the train took the player on";
  EXPECT_EQ(g.count("Base1 오브젝트가 Player 와 collision enter."), 1);

  ScenarioManager* s = ScenarioManager::instance.get();
  ASSERT_TRUE(s);
  int frames = 0;
  while (!s->departure_metro1 && frames < 60 * 20) g.frame(kFrame), ++frames;
  ASSERT_TRUE(s->departure_metro1) << "301 contact reports, then three seconds";
  EXPECT_TRUE(s->close_door);
  // 301 steps of 0.02 s and the 3 s delay, from the contact's beginning.
  EXPECT_NEAR(frames * kFrame, 301 * 0.02f + 3.0f - 0.5f, 0.3f);

  while (s->departure_metro1 && frames < 60 * 120) g.frame(kFrame), ++frames;
  EXPECT_FALSE(s->departure_metro1) << "arrived";
  EXPECT_EQ(s->station_num, 1) << "the first station is normal: train 1 was right";
  EXPECT_EQ(g.player->parent(), base);
  EXPECT_NEAR(g.player->position().y, 0.4f, 0.03f) << "rode the whole way standing";
  EXPECT_EQ(g.count("Base1 오브젝트가 Player 와 collision exit."), 0);
  EXPECT_TRUE(g.errors().empty()) << g.errors().front();
}

TEST(GameScene, TheCanHeapRidesAwayWithTheStationAndLeavesTheWorld) {
  GameScene g;
  ASSERT_TRUE(g.player);
  g.player->setPosition({0, 0.45f, 78});  // in train 1, out of the way
  g.frames(30, kFrame);
  // The heap as the vending machine makes it: a copy of each can template at one point.
  int made = 0;
  for (auto& t : g.scene->templates())
    if (t->name() == "Can" && !t->parent()) g.scene->copyOf(*t, {16.8f, -0.325f, 84.914f}, Quat{}), ++made;
  ASSERT_EQ(made, 100);
  g.frames(60 * 8, kFrame);
  EXPECT_EQ(g.bullet->dynamicBodiesInWorld(), 101u);
  EXPECT_LT(g.bullet->awakeDynamicBodies(), 10u) << "the heap has come to rest";

  ScenarioManager* s = ScenarioManager::instance.get();
  ASSERT_TRUE(s);
  s->close_door = true;
  s->departure_metro2 = true;  // the station slides away toward +z, and comes back
  int frames = 0;
  std::size_t carried = 0;
  while (s->departure_metro2 && frames < 60 * 120) {
    g.frame(kFrame), ++frames;
    carried = std::max(carried, g.bullet->carriedBodies());
  }
  ASSERT_FALSE(s->departure_metro2) << "the station came back";
  EXPECT_GT(carried, 30u) << "cans that caught up with the floor rode along at rest";
  g.frames(60 * 6, kFrame);
  EXPECT_EQ(g.bullet->dynamicBodiesInWorld(), 1u) << "every can fell off the station and out of the world";
  for (auto& o : g.scene->objects()) {
    if (o->alive() && o->name() == "Can") {
      EXPECT_TRUE(finite(o->position()));
    }
  }
}

// No holes in the world: walking or running from anywhere near an edge of the platform, at any
// angle to it, the player stays at the platform's height. Fences stand where no train is beside
// the edge, the trains' walls where one is, a rail across the ramp's low end; only the ramp's
// open top end (the way to the underway) and the trains' doorways lead anywhere else, and the
// starts here do not face them.
TEST(GameScene, NobodyWalksOrRunsOffThePlatform) {
  GameScene g;
  ASSERT_TRUE(g.player);
  PlayerController* controller = g.player->component<PlayerController>().get();
  ASSERT_TRUE(controller);
  VirtualPad& pad = InputStage::install(*g.rt).pad();
  g.frames(30, kFrame);
  const float standing = g.player->position().y;
  struct Start {
    const char* where;
    float x, z, towardEdge;  // heading straight at the edge, degrees (0 is +z, 90 is +x)
  };
  const Start starts[] = {
      {"west edge, south of train 1", 2.8f, 59, -90},
      {"west edge, by train 1's end", 2.6f, 65, -90},
      {"west edge, beside train 1", 2.6f, 72, -90},
      {"west edge, north of train 1", 2.6f, 91, -90},
      {"west edge, north end", 2.8f, 97, -90},
      {"east edge, south of train 2", 19.2f, 59, 90},
      {"east edge, by train 2's end", 19.4f, 90.5f, 90},
      {"east edge, beside train 2", 19.4f, 84, 90},
      {"east edge, north end", 19.2f, 97, 90},
      {"the south wall", 4.5f, 57.5f, 180},
      {"the north wall", 17, 98.5f, 0},
      {"over the ramp's low end", 10, 79.6f, 180},
  };
  for (const Start& st : starts)
    for (float off : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 80.0f, -80.0f})
      for (bool run : {false, true}) {
        SCOPED_TRACE(std::string(st.where) + (run ? ", running" : ", walking") + " at " +
                     std::to_string(int(off)));
        pad.releaseAll();
        g.player->setPosition({st.x, standing, st.z});
        g.frames(5, kFrame);
        pad.look(std::remainder(st.towardEdge + off - controller->yaw(), 360.0f), 0);
        pad.move(0, 1);
        pad.holdRun(run);
        float lowest = standing;
        for (int f = 0; f < 240; ++f) g.frame(kFrame), lowest = std::min(lowest, g.player->position().y);
        EXPECT_GT(lowest, standing - 0.05f)
            << "ended at x " << g.player->position().x << ", z " << g.player->position().z;
      }
  pad.releaseAll();
}

}  // namespace
}  // namespace ow::test
