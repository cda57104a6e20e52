/*
 * Wires the buttons at creation, then turns the pause input off and frees the mouse again on each
 * frame it runs.
 */
#include "platform/kit/EndScreen.h"

#include "platform/kit/PauseManager.h"
#include "platform/kit/TitleScreen.h"
#include "platform/scene/Engine.h"

namespace ow {

void EndScreen::onCreate() {
  if (playAgainButton) playAgainButton->clickEvent.addListener(*this, "click", [this] { playAgain(); });
  if (quitButton) {
    if (Host::quitOfferedIn(scene()))
      quitButton->clickEvent.addListener(*this, "click", [this] { quit(); });
    else
      quitButton->object().setActive(false);
  }
}

void EndScreen::onFrame() {
  if (PauseManager* pm = PauseManager::in(scene())) pm->pauseInputEnabled = false;
  cursor() = {true, false};
}

void EndScreen::playAgain() {
  if (sceneName.empty()) return;
  // Set before the load is requested, so that load is the one that plays at once.
  Host::of(scene()).playAtOnceNext = true;
  loadSceneAsync(sceneName);
}

}  // namespace ow
