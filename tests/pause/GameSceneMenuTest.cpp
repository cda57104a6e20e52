// The pause menu as the game scene lays it out: the scene file's fields reach the menu, and a
// press of the main-menu button brings the game scene back fresh, unpaused, at station 0.
#include <gtest/gtest.h>

#include "Script/ScenarioManager.h"
#include "pause/PauseFixture.h"
#include "platform/sceneio/SceneFile.h"
#include "support/Harness.h"

namespace ow {
namespace {

std::unique_ptr<Scene> gameScene(Resources& resources, std::string& error) {
  return loadSceneFile(OSTWICK_SOURCE_DIR "/assets/scenes/Ostwick.json", resources, error);
}

template <class T>
T* componentOn(Scene& s, const std::string& objectName) {
  Ref<SceneObject> o = s.findAnyByName(objectName);
  return o ? o->find<T>() : nullptr;
}

// Only the menu and the kit parts it talks to are this test's business.
void expectNoMenuErrors(const test::Harness& h) {
  for (auto& e : h.errors())
    for (const char* who : {"Veld_UIPause", "PauseManager", "SettingsScreen"})
      EXPECT_EQ(e.find(who), std::string::npos) << e;
}

TEST(GameSceneMenu, PausesContinuesAndReloadsTheGameSceneFresh) {
  test::Harness h;
  h.rt->resources().setRoot(OSTWICK_BUILD_DIR "/assets");
  h.rt->sceneSource = [&h](const std::string& name, std::string& error) -> std::unique_ptr<Scene> {
    if (name != "Ostwick") return nullptr;
    return gameScene(h.rt->resources(), error);
  };
  std::string error;
  auto scene = gameScene(h.rt->resources(), error);
  ASSERT_TRUE(scene) << error;
  h.rt->loadScene(std::move(scene));
  h.frames(3);

  Scene& first = *h.rt->scene();
  auto* menu = componentOn<Veld_UIPause>(first, "PauseMenu");
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->PauseScreen.present());
  ASSERT_TRUE(menu->SettingsScreen.present());
  EXPECT_EQ(menu->PauseManager(), componentOn<PauseManager>(first, "PauseManager"));
  EXPECT_FALSE(menu->PauseScreen->activeSelf());
  EXPECT_FALSE(menu->SettingsScreen->object().activeSelf());

  // The scene frees the cursor on pause and hides and locks it on continue.
  test::pressPause(*h.rt);
  EXPECT_TRUE(menu->PauseScreen->activeSelf());
  EXPECT_TRUE(h.rt->cursor().visible);
  EXPECT_FALSE(h.rt->cursor().locked);
  menu->SettingsButton->click();
  EXPECT_TRUE(menu->SettingsScreen->object().activeSelf());
  menu->SettingsScreen->close();
  EXPECT_TRUE(menu->PauseScreen->activeSelf());
  menu->ContinueButton->click();
  EXPECT_FALSE(menu->PauseScreen->activeSelf());
  EXPECT_FALSE(h.rt->cursor().visible);
  EXPECT_TRUE(h.rt->cursor().locked);
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 1.0f);

  ScenarioManager* oldScenario = ScenarioManager::instance.get();
  ASSERT_NE(oldScenario, nullptr);
  oldScenario->station_num = 4;
  test::pressPause(*h.rt);
  menu->MainMenuButton->click();
  h.frames(2);
  ASSERT_NE(h.rt->scene(), &first) << "the game scene was not loaded again";
  Scene& second = *h.rt->scene();
  EXPECT_EQ(second.name(), "Ostwick");
  EXPECT_FLOAT_EQ(test::timeScale(*h.rt), 1.0f);
  ASSERT_TRUE(ScenarioManager::instance.present());
  EXPECT_EQ(&ScenarioManager::instance->scene(), &second);
  EXPECT_EQ(ScenarioManager::instance->station_num, 0);
  auto* again = componentOn<Veld_UIPause>(second, "PauseMenu");
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->PauseScreen->activeSelf());
  test::pressPause(*h.rt);
  EXPECT_TRUE(again->PauseScreen->activeSelf());
  expectNoMenuErrors(h);
}

}  // namespace
}  // namespace ow
