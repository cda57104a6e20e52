// The main-menu button: the menu hides at once, the game stays paused while the game scene
// loads, and the fresh scene starts unpaused with a fresh scenario at station 0.
#include <gtest/gtest.h>

#include "Script/ScenarioManager.h"
#include "pause/PauseFixture.h"
#include "support/Harness.h"

namespace ow {
namespace {

// What the new scene saw while it was being created.
struct Arrival {
  int scenesMade = 0;
  std::vector<float> timeScaleAtCreation;
};

// Builds the game scene "Ostwick" in small: a pause manager, the menu, a scenario, and a
// component that notes the time scale at its creation hook.
SceneSource smallGameScene(Arrival& arrival, test::Menu& menu, Ref<ScenarioManager>& scenario) {
  return [&arrival, &menu, &scenario](const std::string& name, std::string& error) -> std::unique_ptr<Scene> {
    if (name != "Ostwick") {
      error = "no scene named " + name;
      return nullptr;
    }
    ++arrival.scenesMade;
    auto s = std::make_unique<Scene>("Ostwick");
    menu = test::buildMenu(*s);
    scenario = s->createObject("ScenarioManager").add<ScenarioManager>();
    s->createObject("Watcher").add<test::Hooked>().create = [&arrival](test::Hooked& self) {
      arrival.timeScaleAtCreation.push_back(self.time().timeScale);
    };
    return s;
  };
}

TEST(MainMenuButton, HidesTheMenuAtOnceStaysPausedUntilReplacedAndTheNewSceneStartsAfresh) {
  Arrival arrival;
  test::Menu next;
  Ref<ScenarioManager> nextScenario;
  test::Harness h;
  test::Menu old = test::buildMenu(*h.scene);
  Ref<ScenarioManager> oldScenario = h.object("ScenarioManager").add<ScenarioManager>();
  h.rt->sceneSource = smallGameScene(arrival, next, nextScenario);
  h.load();
  h.frames(2);
  ASSERT_EQ(ScenarioManager::instance.get(), oldScenario.get());
  oldScenario->station_num = 5;  // well into a run
  Scene* oldScene = h.rt->scene();

  test::pressPause(*h.rt);
  ASSERT_TRUE(old.pauseScreen->activeSelf());
  old.mainMenuButton->click();
  EXPECT_FALSE(old.menuObject->activeSelf()) << "hidden at once";
  EXPECT_TRUE(h.rt->loadPending());
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 0.0f) << "the menu does not leave the paused state itself";

  // The load goes on at time scale 0; until it lands the old scene stays, paused.
  int frames = 0;
  while (h.rt->scene() == oldScene && frames < 5) {
    EXPECT_TRUE(old.manager->paused());
    EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 0.0f);
    h.frame();
    ++frames;
  }
  ASSERT_NE(h.rt->scene(), oldScene) << "the load never finished while paused";
  EXPECT_LE(frames, 2);
  EXPECT_EQ(arrival.scenesMade, 1);
  EXPECT_EQ(h.rt->scene()->name(), "Ostwick");

  // The old scene went with its manager, which left the paused state on its way out.
  EXPECT_FALSE(old.manager.present());
  EXPECT_FALSE(old.menu.present());
  EXPECT_EQ(arrival.timeScaleAtCreation, std::vector<float>{1.0f}) << "the new scene is created unpaused";
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 1.0f);

  // A fresh scenario at station 0.
  ASSERT_TRUE(nextScenario.present());
  EXPECT_EQ(ScenarioManager::instance.get(), nextScenario.get());
  EXPECT_EQ(nextScenario->station_num, 0);

  // The new menu starts hidden and follows the new scene's manager.
  EXPECT_TRUE(next.menuObject->activeSelf());
  EXPECT_FALSE(next.pauseScreen->activeSelf());
  EXPECT_FALSE(next.settings->object().activeSelf());
  EXPECT_EQ(test::pauseManager(*h.rt), next.manager.get());
  EXPECT_FALSE(next.manager->paused());
  // The small scenario lacks its station, so its start-up ends early; nothing else may fail.
  for (auto& e : h.errors()) EXPECT_EQ(e.rfind("ScenarioManager on ", 0), 0u) << e;
  h.frames(3);
  EXPECT_GT(h.rt->time().frameTime, 0.0f) << "time runs in the new scene";
  test::pressPause(*h.rt);
  EXPECT_TRUE(next.pauseScreen->activeSelf());
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 0.0f);
}

}  // namespace
}  // namespace ow
