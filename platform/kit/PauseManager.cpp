#include "platform/kit/PauseManager.h"

#include "platform/input/Input.h"
#include "platform/kit/Host.h"
#include "platform/scene/Engine.h"

namespace ow {

PauseManager* PauseManager::in(Scene& scene) {
  // The manager found last, checked against the scene asked about before it is trusted; a scene
  // in no runtime is searched every time.
  Runtime* rt = scene.runtime();
  Ref<PauseManager>* found = rt ? &Host::of(*rt).pauseFound : nullptr;
  if (PauseManager* pm = found ? found->get() : nullptr; pm && &pm->scene() == &scene) return pm;
  for (Component* c : scene.components())
    if (c->alive())
      if (auto* pm = dynamic_cast<PauseManager*>(c)) {
        if (found) *found = Ref<PauseManager>(pm);
        return pm;
      }
  // A scene on its way out gets no new manager: nothing would ever destroy it.
  if (scene.leaving()) return nullptr;
  PauseManager& made = scene.createObject("PauseManager").add<PauseManager>();
  if (found) *found = Ref<PauseManager>(made);
  return &made;
}

void PauseManager::pause() {
  if (paused_) return;
  paused_ = true;
  time().timeScale = 0;
  pauseEvent.raise();
}

void PauseManager::resume() {
  if (!paused_) return;
  paused_ = false;
  time().timeScale = 1;
  continueEvent.raise();
}

void PauseManager::onPauseInput() {
  if (!pauseInputEnabled) return;
  if (paused_)
    resume();
  else
    pause();
}

bool PauseManager::pauseIfPlaying() {
  if (paused_ || !pauseInputEnabled) return false;
  pause();
  return true;
}

// Going away with the scene (or alone) must not leave the game frozen.
void PauseManager::onDestroy() { resume(); }

void PauseManager::onFrame() {
  // Only the scene's own manager answers the pause input, so two managers never fight over it.
  if (inputOf(runtime()).pausePressed && in(scene()) == this) onPauseInput();
}

}  // namespace ow
