// Forced rolls make station 1 carry one contact anomaly; the perfect bot touches the vending
// machine and the underway there, and the anomaly shows.
#include <gtest/gtest.h>

#include <cmath>

#include "Script/ScenarioManager.h"
#include "game/GameRun.h"
#include "platform/render/Light.h"

namespace ow {
namespace {

using test::bot;
using test::GameRun;

// Runs until the doors close on station 1, when the bot has met everything there.
void runToStationOneDeparture(GameRun& g) {
  // The callback returns false to stop, so the condition is negated. The instance may be null
  // while the scene has no manager yet. The run can also end by its 400 seconds of game time,
  // which is why the test asserts the state again afterwards.
  g.run(400, 1.0 / 60, [&] {
    ScenarioManager* s = ScenarioManager::instance.get();
    return !(s && s->station_num == 1 && s->abnormalStation && s->close_door);
  });
}

// Must find inactive objects too, since the lights are looked up after they have gone dark.
Ref<SceneObject> named(GameRun& g, const char* name) { return g.rt().scene()->findAnyByName(name); }

// Uses the first material of that name. No such material and no texture both give an empty string,
// so a comparison with a path simply fails.
std::string mainTexture(GameRun& g, const char* material) {
  for (auto& m : g.rt().scene()->materials())
    if (m->name() == material) return m->texture("_MainTex") ? m->texture("_MainTex")->path() : "";
  return "";
}

struct Case {
  int kind;
  std::function<void(GameRun&)> check;
};

class ContactAnomaly : public testing::TestWithParam<int> {};

TEST_P(ContactAnomaly, ShowsWhenThePerfectBotTouchesTheStation) {
  const int kind = GetParam();
  Options o = bot("perfect", 9);
  // The third forced roll ends up as abnormalNum, which is asserted below before anything is
  // judged by it.
  o.rolls = {0, 0, kind};
  GameRun g(o);
  ASSERT_TRUE(g.start());
  runToStationOneDeparture(g);
  ScenarioManager* s = ScenarioManager::instance.get();
  ASSERT_TRUE(s && s->station_num == 1 && s->close_door);
  ASSERT_TRUE(s->abnormalStation);
  ASSERT_EQ(s->abnormalNum, kind);
  EXPECT_TRUE(g.has("ScenarioManager.instance.abnormalNum:" + std::to_string(kind)));
  // Whatever the anomaly, the run up to here must not have logged a single error.
  EXPECT_EQ(g.errors(), std::vector<std::string>{});
  switch (kind) {
    case 0:
      EXPECT_FALSE(named(g, "PlatformLights")->activeSelf());
      EXPECT_FALSE(named(g, "UnderwayLights")->activeSelf());
      break;
    case 1: {
      int cans = 0;
      for (auto& obj : g.rt().scene()->objects()) {
        // Templates and destroyed objects can still be in the list and would spoil the count.
        if (!obj->alive() || obj->name() != "CanBody" || obj->isTemplate()) continue;
        ++cans;
        Vec3 p = obj->position();
        EXPECT_GT(p.y, -0.56f) << "a can fell through the floor";
        // Measured across the floor only; height is covered by the check above.
        EXPECT_LT(std::hypot(p.x - 16.8f, p.z - 84.9f), 4.0f) << "a can flew away from the machine";
      }
      EXPECT_EQ(cans, 100);
      break;
    }
    case 2:
      EXPECT_EQ(mainTexture(g, "trainMat"), "Image/train_dirty");
      break;
    case 4: {
      EXPECT_TRUE(g.has("RED LIGHT"));
      auto lamp = named(g, "PlatformLightsLamp0");
      EXPECT_EQ(lamp->component<Light>()->colour, (Rgba{0.54509807f, 0, 0, 1}));
      break;
    }
    case 5:
      EXPECT_EQ(mainTexture(g, "posterMat0"), "Image/ab_ad01");
      break;
    case 7:
      EXPECT_TRUE(named(g, "Zombie")->activeSelf());
      break;
    case 9:
      EXPECT_TRUE(named(g, "Ghost")->activeSelf());
      break;
  }
}

// A kind added here also needs its case in the switch, or only the common checks run for it.
INSTANTIATE_TEST_SUITE_P(Kinds, ContactAnomaly, testing::Values(0, 1, 2, 4, 5, 7, 9));

}  // namespace
}  // namespace ow
