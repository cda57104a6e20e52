#pragma once
// A pad driven by code: the bot and the tests hold its sticks and press its buttons, and the
// input stage reads it like any keyboard, gamepad or touch screen.
#include "platform/input/Input.h"

namespace ow {

class VirtualPad : public InputSource {
 public:
  enum class Button { Pause, MenuUp, MenuDown, MenuAccept, MenuBack };

  // Sticks and the run button stay where they are put until changed.
  void move(float x, float y) { held_.moveX = x, held_.moveY = y; }
  void holdRun(bool on) { held_.run = on; }
  void releaseAll() { held_ = {}; }
  // Look and presses count once, on the next frame that reads input.
  void look(float yawDegrees, float pitchDegrees) { once_.lookX += yawDegrees, once_.lookY += pitchDegrees; }
  void press(Button b);
  // A whole frame's actions at once (the bot): sticks and run held, look and presses once.
  void apply(const InputActions& a);

  const InputActions& held() const { return held_; }
  void collect(InputActions& into, float realSeconds) override;

 private:
  InputActions held_;
  InputActions once_;
};

}  // namespace ow
