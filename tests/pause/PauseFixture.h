#pragma once
// Small scenes for the pause tests: a component that runs what the test hands it, and the
// pause menu with the kit parts it talks to, any of them left out on request.
#include <functional>
#include <string>
#include <vector>

#include "Scripts/UI/Veld_UIPause.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Widgets.h"
#include "support/PauseControl.h"

namespace ow::test {

// Owns listeners and runs the test's hooks.
class Hooked : public Component {
 public:
  static constexpr std::string_view kKind = "TestHooked";
  std::function<void(Hooked&)> create, destroy;
  void onCreate() override {
    if (create) create(*this);
  }
  void onDestroy() override {
    if (destroy) destroy(*this);
  }
  bool wantsFrames() const override { return false; }
};

struct MenuParts {
  bool pauseManager = true;
  bool managerFirst = true;  // the manager's object comes before the menu's in scene order
  bool pauseScreen = true;
  bool settingsScreen = true;
  bool buttons = true;
};

// Handles, so a test can see what went with a replaced scene.
struct Menu {
  Ref<PauseManager> manager;
  Ref<SettingsScreen> settings;
  Ref<SceneObject> menuObject;
  Ref<Veld_UIPause> menu;
  Ref<SceneObject> pauseScreen;
  Ref<Button> continueButton, settingsButton, mainMenuButton, exitGameButton;
};

// Laid out like the game scene: kit objects at the top, the pause screen under the menu and
// the buttons under the pause screen.
inline Menu buildMenu(Scene& s, const MenuParts& parts = {}) {
  Menu m;
  auto addManager = [&] {
    if (parts.pauseManager) m.manager = s.createObject("Kit").add<PauseManager>();
  };
  if (parts.managerFirst) addManager();
  if (parts.settingsScreen) m.settings = s.createObject("SettingsScreen").add<SettingsScreen>();
  SceneObject& menuObject = s.createObject("PauseMenu");
  m.menuObject = menuObject;
  Veld_UIPause& menu = menuObject.add<Veld_UIPause>();
  m.menu = menu;
  if (parts.pauseScreen) m.pauseScreen = s.createObject("PauseScreen", &menuObject);
  if (parts.buttons) {
    SceneObject* under = parts.pauseScreen ? m.pauseScreen.get() : &menuObject;
    m.continueButton = s.createObject("ContinueButton", under).add<Button>();
    m.settingsButton = s.createObject("SettingsButton", under).add<Button>();
    m.mainMenuButton = s.createObject("MainMenuButton", under).add<Button>();
    m.exitGameButton = s.createObject("ExitGameButton", under).add<Button>();
  }
  if (!parts.managerFirst) addManager();
  menu.PauseScreen = m.pauseScreen;
  menu.SettingsScreen = m.settings;
  menu.ContinueButton = m.continueButton;
  menu.SettingsButton = m.settingsButton;
  menu.MainMenuButton = m.mainMenuButton;
  menu.ExitGameButton = m.exitGameButton;
  return m;
}

// The pause input, as the kit's keys and pause button deliver it.
inline void pressPause(Runtime& rt) {
  if (PauseManager* pm = test::pauseManager(rt)) pm->onPauseInput();
}

inline bool paused(Runtime& rt) {
  PauseManager* pm = test::pauseManager(rt);
  return pm && pm->paused();
}

inline float timeScale(Runtime& rt) { return rt.time().timeScale; }

}  // namespace ow::test
