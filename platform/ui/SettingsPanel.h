#pragma once
// A screen the overlay draws the player's settings on while its object shows; the overlay's Back
// button closes it. The character kit's settings screen is one.
#include "platform/scene/Component.h"

namespace ow {

class SettingsPanel : public Component {
 public:
  // What the overlay's Back button calls.
  virtual void close() = 0;
};

}  // namespace ow
