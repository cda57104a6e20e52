/*
 * Builds a set of overlay objects on a test harness and hands back references to them in one
 * struct. The small helpers each add one component and return it, and buildUiScene calls them to
 * set up the exit objects, the settings screen and the pause menu in turn. Its flag decides
 * whether the menu is live: with it, the real menu component is wired to the objects already
 * built; without it, they stand alone with the settings object switched off.
 */
#pragma once
// The overlay's part of the game scene, built small: the exit panel and fade image under one
// root, the pause menu with its screen and four buttons, and the settings screen.
#include <string>

#include "Scripts/UI/Veld_UIPause.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/ui/Widgets.h"
#include "support/Harness.h"

namespace ow::test {

// Owns click listeners in tests.
class Hooked : public Component {
 public:
  static constexpr std::string_view kKind = "TestHooked";
  bool wantsFrames() const override { return false; }
};

// `menu` and `manager` are assigned only when buildUiScene is asked for the menu component.
struct UiScene {
  Ref<SceneObject> exitCanvas, fadeObject, pauseMenu, pauseScreen, settingsObject;
  Ref<OverlayImage> exitBackdrop, fade, pauseBackdrop;
  Ref<Text> exitText, pauseTitle;
  Ref<Button> continueButton, settingsButton, mainMenuButton, exitGameButton;
  Ref<SettingsScreen> settings;
  Ref<Veld_UIPause> menu;
  Ref<PauseManager> manager;
};

inline OverlayImage& addImage(SceneObject& o, Rgba colour, std::int32_t order) {
  OverlayImage& i = o.add<OverlayImage>();
  i.colour = colour;
  i.order = order;
  return i;
}

inline Text& addText(SceneObject& o, const std::string& text, float size) {
  Text& t = o.add<Text>();
  t.text = text;
  t.size = size;
  return t;
}

// Unlike the image and text helpers, which add to the object given, this makes a child object for
// the button: `name` names that object, `label` is the button's text.
inline Button& addButton(Harness& h, SceneObject& parent, const std::string& name, const std::string& label) {
  Button& b = h.object(name, &parent).add<Button>();
  b.label = label;
  return b;
}

// As the game scene has it; `withMenuComponent` adds the real pause menu and pause manager.
inline UiScene buildUiScene(Harness& h, bool withMenuComponent = false) {
  UiScene u;
  SceneObject& exitUi = h.object("ExitUI");
  SceneObject& exitCanvas = h.object("ExitCanvas", &exitUi);
  exitCanvas.setActive(false);
  u.exitCanvas = exitCanvas;
  u.exitBackdrop = addImage(exitCanvas, {0.02f, 0.02f, 0.03f, 0.85f}, 10);
  u.exitText = addText(exitCanvas, "You made it out of Ostwick.", 40);
  // The fade is a sibling of ExitCanvas, not a child, so switching that canvas off leaves it
  // active.
  SceneObject& fadeObject = h.object("FadeImage", &exitUi);
  u.fadeObject = fadeObject;
  u.fade = addImage(fadeObject, {0, 0, 0, 0}, 100);

  if (withMenuComponent) u.manager = h.object("PauseManager").add<PauseManager>();
  SceneObject& settingsObject = h.object("SettingsScreen");
  u.settingsObject = settingsObject;
  u.settings = settingsObject.add<SettingsScreen>();
  SceneObject& pauseMenu = h.object("PauseMenu");
  u.pauseMenu = pauseMenu;
  SceneObject& pauseScreen = h.object("PauseScreen", &pauseMenu);
  u.pauseScreen = pauseScreen;
  u.pauseBackdrop = addImage(pauseScreen, {0, 0, 0, 0.6f}, 50);
  u.pauseTitle = addText(pauseScreen, "Paused", 48);
  u.continueButton = addButton(h, pauseScreen, "ContinueButton", "Continue");
  u.settingsButton = addButton(h, pauseScreen, "SettingsButton", "Settings");
  u.mainMenuButton = addButton(h, pauseScreen, "MainMenuButton", "Main menu");
  u.exitGameButton = addButton(h, pauseScreen, "ExitGameButton", "Exit game");
  // The wiring reads its references from `u`, so it has to come after the screen, the settings and
  // the four buttons are stored there.
  if (withMenuComponent) {
    Veld_UIPause& menu = pauseMenu.add<Veld_UIPause>();
    menu.PauseScreen = u.pauseScreen;
    menu.SettingsScreen = u.settings;
    menu.ContinueButton = u.continueButton;
    menu.SettingsButton = u.settingsButton;
    menu.MainMenuButton = u.mainMenuButton;
    menu.ExitGameButton = u.exitGameButton;
    u.menu = menu;
  } else {
    settingsObject.setActive(false);
  }
  return u;
}

}  // namespace ow::test
