/*
 * Splits scripted input into two stores, one that holds and one that fires once; collect() adds
 * both to the frame's actions and empties only the second.
 */
#include "platform/input/VirtualPad.h"

namespace ow {

void VirtualPad::press(Button b) {
  switch (b) {
    case Button::Pause:
      once_.pausePressed = true;
      break;
    case Button::MenuUp:
      once_.menuUp = true;
      break;
    case Button::MenuDown:
      once_.menuDown = true;
      break;
    case Button::MenuAccept:
      once_.menuAccept = true;
      break;
    case Button::MenuBack:
      once_.menuBack = true;
      break;
  }
}

void VirtualPad::apply(const InputActions& a) {
  held_.moveX = a.moveX;
  held_.moveY = a.moveY;
  held_.run = a.run;
  InputActions once = a;
  // Move and run already sit in held_, so leaving them here would count them twice.
  once.moveX = once.moveY = 0;
  once.run = false;
  once_.add(once);
}

void VirtualPad::collect(InputActions& into, float) {
  into.add(held_);
  into.add(once_);
  once_ = {};
}

}  // namespace ow
