#pragma once
// The pause menu. The kit's pause manager does the pausing; the menu answers its pause and
// continue events by setting the cursor and showing or hiding the pause screen, and offers
// continue, settings, a fresh start of the game scene and quitting (where the program can end
// itself).
#include <cstdint>

#include "platform/kit/PauseManager.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/scene/Component.h"
#include "platform/ui/Widgets.h"

class Veld_UIPause : public ow::Component {
 public:
  static constexpr std::string_view kKind = "Veld_UIPause";
  static void describe(ow::Describe<Veld_UIPause>& d);

  // 32-bit, so a scene may hold a value outside the list; such a value changes nothing.
  enum CursorVisibility : std::int32_t { Show, Hide };
  enum CursorControl : std::int32_t { Free, Lock };

  CursorVisibility CursorVisibilityOnPause = Show;
  CursorControl CursorControlOnPause = Free;
  CursorVisibility CursorVisibilityOnContinue = Show;
  CursorControl CursorControlOnContinue = Free;
  ow::Ref<ow::SceneObject> PauseScreen;
  ow::Ref<ow::SettingsScreen> SettingsScreen;
  ow::Ref<ow::Button> ContinueButton;
  ow::Ref<ow::Button> SettingsButton;
  ow::Ref<ow::Button> MainMenuButton;
  ow::Ref<ow::Button> ExitGameButton;

  // The kit's pause manager, found in this component's scene.
  ow::PauseManager* PauseManager() const { return ow::PauseManager::in(scene()); }

  void onCreate() override { Setup(); }
  void onDestroy() override { Unsetup(); }
  bool wantsFrames() const override { return false; }

  void Setup();
  void Unsetup();
  void SetCursorMode(CursorVisibility visibility, CursorControl control);

  // Reactions to the kit's events.
  void OnPauseGame();
  void OnContinueGame();
  void OnCloseSettingsScreen();

  // Reactions to the buttons.
  void OnPressContinueButton();
  void OnPressSettingsButton();
  void OnPressMainMenuButton();
  void OnPressExitGameButton();
};
