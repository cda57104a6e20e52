#pragma once
// The character kit's pause manager: holds the paused state of the game. Entering it stops
// scaled time and raises the pause event; leaving it restores time and raises the continue
// event. The pause input (key, gamepad button, on-screen button) toggles it while the
// pause-input switch is on.
#include "platform/kit/KitEvent.h"
#include "platform/scene/Component.h"

namespace ow {

class PauseManager : public Component {
 public:
  static constexpr std::string_view kKind = "PauseManager";
  static void describe(Describe<PauseManager>& d) {
    d.field("pauseInputEnabled", &PauseManager::pauseInputEnabled);
  }

  PauseManager() = default;
  // A copy is a new manager: it starts unpaused, with no listeners.
  PauseManager(const PauseManager& o) : Component(o), pauseInputEnabled(o.pauseInputEnabled) {}

  // The current scene's pause manager (the first one in creation order, whether or not its own
  // creation hook has run yet). When the scene holds none, one is made on a new scene object
  // "PauseManager". Null without a scene, or while the scene is being left.
  static PauseManager* get();
  // Enters (true) or leaves (false) the paused state of the current scene's manager; asking
  // for the state the game is already in does nothing.
  static void setPaused(bool paused);

  // The pause-input switch: while off, the pause input does nothing.
  bool pauseInputEnabled = true;

  KitEvent pauseEvent;     // after the time scale went to 0
  KitEvent continueEvent;  // after the time scale went back to 1

  bool paused() const { return paused_; }
  void pause();
  void resume();
  // What the pause input calls.
  void onPauseInput();

  void onDestroy() override;
  // Reads the pause input (Escape, the gamepad's start button, the on-screen pause button, the
  // bot's pad) every frame, paused or not.
  void onFrame() override;

 private:
  bool paused_ = false;
};

}  // namespace ow
