#pragma once
// The running scene's pause manager, as the host sees it: tests pause and look at the game
// without being a component of the scene.
#include "platform/kit/PauseManager.h"
#include "platform/scene/Runtime.h"

namespace ow::test {

// The pause manager of the scene `rt` runs; null without a running scene, or while it is being left.
inline PauseManager* pauseManager(Runtime& rt) {
  Scene* scene = rt.scene();
  return scene ? PauseManager::in(*scene) : nullptr;
}

// Enters (true) or leaves (false) the paused state; nothing without a running scene.
inline void setPaused(Runtime& rt, bool paused) {
  PauseManager* pm = pauseManager(rt);
  if (!pm) return;
  if (paused)
    pm->pause();
  else
    pm->resume();
}

}  // namespace ow::test
