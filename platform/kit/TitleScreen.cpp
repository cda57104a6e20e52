#include "platform/kit/TitleScreen.h"

#include "platform/kit/PauseManager.h"
#include "platform/scene/Engine.h"

namespace ow {

TitleScreen* TitleScreen::holdingNow(const Host& host) {
  TitleScreen* t = host.titleHolding.get();
  return t && t->holding_ ? t : nullptr;
}

void TitleScreen::onCreate() {
  decide();
  if (startButton) startButton->clickEvent.addListener(*this, "click", [this] { start(); });
  if (settingsButton) settingsButton->clickEvent.addListener(*this, "click", [this] { openSettings(); });
  if (quitButton) {
    if (Host::quitOfferedIn(scene()))
      quitButton->clickEvent.addListener(*this, "click", [this] { quit(); });
    else
      quitButton->object().setActive(false);
  }
  if (settingsScreen)
    settingsScreen->closeEvent.addListener(*this, "OnCloseSettings", [this] {
      if (holding_ && screen) screen->setActive(true);
    });
}

// The choice is made at creation, so the title holds from before the scene's first sound
// (the sound waits while it holds); the rest waits for start-up, when every component of the
// scene exists (the pause manager among them).
void TitleScreen::decide() {
  Host& host = Host::of(scene());
  showing_ = host.titleShowing;
  if (showing_ != TitleShowing::Never && host.playAtOnceNext) showing_ = TitleShowing::PlayAtOnce;
  host.playAtOnceNext = false;
  if (showing_ != TitleShowing::Show) return;
  holding_ = true;
  host.titleHolding = Ref<TitleScreen>(*this);
}

void TitleScreen::onStartup() {
  if (screen) screen->setActive(false);
  if (settingsScreen) settingsScreen->object().setActive(false);
  if (showing_ == TitleShowing::Never) return;
  if (showing_ == TitleShowing::PlayAtOnce) {
    start();
    return;
  }
  if (!holding_) return;  // started before its start-up
  if (screen) screen->setActive(true);
  if (music && music->clip) music->play();
  time().timeScale = 0;
  if (PauseManager* pm = PauseManager::in(scene())) pm->pauseInputEnabled = false;
  cursor() = {true, false};
}

void TitleScreen::start() {
  const bool held = holding_;
  holding_ = false;
  if (screen) screen->setActive(false);
  if (settingsScreen) settingsScreen->object().setActive(false);
  if (held) {
    if (music) music->stop();
    time().timeScale = 1;
    if (PauseManager* pm = PauseManager::in(scene())) pm->pauseInputEnabled = true;
  }
  cursor() = {false, true};
  startEvent.raise();
}

void TitleScreen::openSettings() {
  if (!holding_ || !settingsScreen) return;
  if (screen) screen->setActive(false);
  settingsScreen->object().setActive(true);
}

// Left with its scene while holding (Quit, or the scene replaced): time is not left frozen.
void TitleScreen::onDestroy() {
  if (holding_) time().timeScale = 1;
  holding_ = false;
}

}  // namespace ow
