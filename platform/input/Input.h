#pragma once
// Input actions the character kit reads; filled by keyboard, mouse, gamepad, touch or a bot.
#include "platform/scene/Math.h"

namespace ow {

struct InputActions {
  float moveX = 0, moveY = 0;  // strafe, forward: -1..1
  float lookX = 0, lookY = 0;  // degrees this frame
  bool run = false;
  bool pausePressed = false;   // this frame
  bool menuUp = false, menuDown = false, menuAccept = false, menuBack = false;
};

}  // namespace ow
