#pragma once
// The character kit's pause manager: holds the paused state of the game. Entering it stops
// scaled time and raises the pause event; leaving it restores time and raises the continue
// event. The pause input (key, gamepad button, on-screen button) toggles it while the
// pause-input switch is on.
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"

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

  // The scene's pause manager (the first one in creation order, whether or not its own
  // creation hook has run yet). When the scene holds none, one is made on a new scene object
  // "PauseManager". Null while the scene is being left.
  static PauseManager* in(Scene& scene);

  // The pause-input switch: while off, the pause input does nothing.
  bool pauseInputEnabled = true;

  Event pauseEvent;     // after the time scale went to 0
  Event continueEvent;  // after the time scale went back to 1

  bool paused() const { return paused_; }
  // Entering or leaving the state the game is already in does nothing.
  void pause();
  void resume();
  // What the pause input calls.
  void onPauseInput();
  // The app leaves the player (another window took the focus, the phone put it in the
  // background): pauses as the pause input would, if the game runs and nothing holds the pause
  // input (a title, settings or end screen shows). True when it paused.
  bool pauseIfPlaying();

  void onDestroy() override;
  // Reads the pause input (Escape, the gamepad's start button, the on-screen pause button, the
  // bot's pad) every frame, paused or not.
  void onFrame() override;

 private:
  bool paused_ = false;
};

}  // namespace ow
