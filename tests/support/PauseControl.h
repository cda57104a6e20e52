#pragma once
// The running scene's pause manager, as the host sees it: tests pause and look at the game
// without being a component of the scene.
#include "platform/kit/PauseManager.h"
#include "platform/scene/Runtime.h"

namespace ow::test {

// Null without a running scene, or while it is being left.
inline PauseManager* pauseManager() {
  Runtime* rt = Runtime::currentOrNull();
  Scene* scene = rt ? rt->scene() : nullptr;
  return scene ? PauseManager::in(*scene) : nullptr;
}

// Enters (true) or leaves (false) the paused state; nothing without a running scene.
inline void setPaused(bool paused) {
  PauseManager* pm = pauseManager();
  if (!pm) return;
  if (paused)
    pm->pause();
  else
    pm->resume();
}

}  // namespace ow::test
