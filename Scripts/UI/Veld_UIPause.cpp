#include "Scripts/UI/Veld_UIPause.h"

#include "platform/kit/Host.h"
#include "platform/scene/Engine.h"

void Veld_UIPause::describe(ow::Describe<Veld_UIPause>& d) {
  d.field("CursorVisibilityOnPause", &Veld_UIPause::CursorVisibilityOnPause)
      .field("CursorControlOnPause", &Veld_UIPause::CursorControlOnPause)
      .field("CursorVisibilityOnContinue", &Veld_UIPause::CursorVisibilityOnContinue)
      .field("CursorControlOnContinue", &Veld_UIPause::CursorControlOnContinue)
      .field("PauseScreen", &Veld_UIPause::PauseScreen)
      .field("SettingsScreen", &Veld_UIPause::SettingsScreen)
      .field("ContinueButton", &Veld_UIPause::ContinueButton)
      .field("SettingsButton", &Veld_UIPause::SettingsButton)
      .field("MainMenuButton", &Veld_UIPause::MainMenuButton)
      .field("ExitGameButton", &Veld_UIPause::ExitGameButton);
}

// Both screens start hidden; every part the scene left out is simply not wired.
void Veld_UIPause::Setup() {
  if (PauseScreen) PauseScreen->setActive(false);
  if (ContinueButton)
    ContinueButton->clickEvent.addListener(*this, "click", [this] { OnPressContinueButton(); });
  if (SettingsButton)
    SettingsButton->clickEvent.addListener(*this, "click", [this] { OnPressSettingsButton(); });
  if (MainMenuButton)
    MainMenuButton->clickEvent.addListener(*this, "click", [this] { OnPressMainMenuButton(); });
  // Where the program cannot end itself (a browser's page) the row goes; the main menu stays.
  if (ExitGameButton) {
    if (ow::Host::quitOfferedIn(scene()))
      ExitGameButton->clickEvent.addListener(*this, "click", [this] { OnPressExitGameButton(); });
    else
      ExitGameButton->object().setActive(false);
  }
  if (ow::PauseManager* pm = PauseManager()) {
    pm->pauseEvent.addListener(*this, "OnPauseGame", [this] { OnPauseGame(); });
    pm->continueEvent.addListener(*this, "OnContinueGame", [this] { OnContinueGame(); });
  }
  if (SettingsScreen) {
    SettingsScreen->object().setActive(false);
    SettingsScreen->closeEvent.addListener(*this, "OnCloseSettingsScreen",
                                           [this] { OnCloseSettingsScreen(); });
  }
}

// The buttons and the settings screen hold their listeners; they go with this component.
void Veld_UIPause::Unsetup() {
  if (ow::PauseManager* pm = PauseManager()) {
    pm->pauseEvent.removeListener(*this, "OnPauseGame");
    pm->continueEvent.removeListener(*this, "OnContinueGame");
  }
}

void Veld_UIPause::SetCursorMode(CursorVisibility visibility, CursorControl control) {
  ow::Cursor& cursor = this->cursor();
  switch (visibility) {
    case Show:
      cursor.visible = true;
      break;
    case Hide:
      cursor.visible = false;
      break;
    default:
      break;
  }
  switch (control) {
    case Free:
      cursor.locked = false;
      break;
    case Lock:
      cursor.locked = true;
      break;
    default:
      break;
  }
}

void Veld_UIPause::OnPauseGame() {
  if (!PauseScreen) return;
  SetCursorMode(CursorVisibilityOnPause, CursorControlOnPause);
  PauseScreen->setActive(true);
}

void Veld_UIPause::OnContinueGame() {
  if (!PauseScreen) return;
  SetCursorMode(CursorVisibilityOnContinue, CursorControlOnContinue);
  PauseScreen->setActive(false);
}

// Hands the pause input to the settings screen until it closes; the game stays paused.
void Veld_UIPause::OnPressSettingsButton() {
  if (SettingsScreen) SettingsScreen->object().setActive(true);
  if (PauseScreen) PauseScreen->setActive(false);
  if (ow::PauseManager* pm = PauseManager()) pm->pauseInputEnabled = false;
}

void Veld_UIPause::OnCloseSettingsScreen() {
  if (ow::PauseManager* pm = PauseManager()) pm->pauseInputEnabled = true;
  // Unchecked: without a pause screen this reaction ends here, the pause input already back on.
  PauseScreen->setActive(true);
}

void Veld_UIPause::OnPressContinueButton() {
  if (ow::PauseManager* pm = PauseManager()) pm->resume();
}

// The game stays paused until the old scene goes: its pause manager then leaves the paused
// state on its way out, so the fresh scene starts running.
void Veld_UIPause::OnPressMainMenuButton() {
  loadSceneAsync("Ostwick");
  object().setActive(false);
}

void Veld_UIPause::OnPressExitGameButton() { quit(); }
