#include "platform/kit/SettingsScreen.h"

#include "platform/kit/Host.h"
#include "platform/scene/Runtime.h"

namespace ow {

void SettingsScreen::onCreate() {
  if (closeButton) closeButton->clickEvent.addListener(*this, "click", [this] { close(); });
}

void SettingsScreen::close() {
  if (!open()) return;
  object().setActive(false);
  // Closing the screen is when the player's changes are kept (only where the window keeps them).
  Host::of(scene()).keepSettings(log());
  closeEvent.raise();
}

}  // namespace ow
