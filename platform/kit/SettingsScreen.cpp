#include "platform/kit/SettingsScreen.h"

namespace ow {

void SettingsScreen::onCreate() {
  if (closeButton) closeButton->addClickListener(*this, [this] { close(); });
}

void SettingsScreen::close() {
  if (!open()) return;
  object().setActive(false);
  closeEvent.raise();
}

}  // namespace ow
