#pragma once
// Keyboard, mouse, gamepad and touch, read through SDL, as one input source. The window's loop
// hands it every SDL event; the input stage collects its actions once a frame.
//   keyboard: W A S D or the arrows move, Shift runs, Escape pauses; in menus the arrows
//             (or W, S) step, Enter or Space accepts, Backspace goes back
//   mouse:    moves the view while the cursor is locked
//   gamepad:  left stick moves (pressed: run), right stick looks, Start pauses, the d-pad
//             steps through menus, A accepts, B goes back
//   touch:    the on-screen controls where the overlay draws them (platform/input/TouchInput.h):
//             a stick low on the left, the right half looks, the corner button pauses
#include <cstdint>

#include "platform/input/Input.h"
#include "platform/input/TouchInput.h"

union SDL_Event;
struct _SDL_GameController;

namespace ow {

struct SdlInputTuning {
  float mouseDegreesPerPixel = 0.12f;
  float stickDegreesPerSecond = 160.0f;
  float stickDeadZone = 0.18f;
  float touchDegreesPerScreen = 180.0f;  // turn for a drag across the whole screen height
};

class SdlInput : public InputSource {
 public:
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Every event the window receives. `screenW` and `screenH` are the window's size in pixels.
  void handle(const SDL_Event& event, int screenW, int screenH);
  // The player's touch-control size setting and what the screen loses at its edges, which place
  // the controls as the overlay draws them.
  void setTouchControls(float size, SafeInsets safe) {
    touchControlSize_ = size;
    safe_ = safe;
    touch_.setScreen(aspect_, size, safe);
  }
  // Whether mouse motion turns the view (the game's cursor is locked).
  void setMouseLook(bool on) { mouseLook_ = on; }
  void collect(InputActions& into, float realSeconds) override;
  // Before SDL shuts down: lets go of the gamepad; the source adds nothing after.
  void close();

  SdlInputTuning tuning;

 private:
  void openController(int deviceIndex);
  void controllerRemoved(std::int32_t id);
  // The menu and pause presses of a key (an SDL_Keycode) and of a controller button.
  void pressKey(std::int32_t key);
  void pressButton(std::uint8_t button);
  float stick(std::int16_t raw) const;
  float keyAxis(bool negative, bool positive) const {
    return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
  }

  InputActions once_;  // look and presses since the last collect
  bool mouseLook_ = false;
  bool closed_ = false;
  _SDL_GameController* controller_ = nullptr;
  std::int32_t controllerId_ = -1;
  TouchInput touch_;
  float aspect_ = 16.0f / 9.0f;
  float touchControlSize_ = 1.0f;
  SafeInsets safe_;
};

}  // namespace ow
