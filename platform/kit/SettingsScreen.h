#pragma once
// The character kit's settings screen. Its scene object is the screen: whoever opens it
// activates that object; the screen closes itself (its close button, or the close input),
// hiding its object and then telling the close event's listeners.
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/SettingsPanel.h"
#include "platform/ui/Widgets.h"

namespace ow {

class SettingsScreen : public SettingsPanel {
 public:
  static constexpr std::string_view kKind = "SettingsScreen";
  static void describe(Describe<SettingsScreen>& d) { d.field("closeButton", &SettingsScreen::closeButton); }

  // Optional: a press closes the screen.
  Ref<Button> closeButton;

  Event closeEvent;  // after the screen's object was hidden

  bool open() const { return object().activeInHierarchy(); }
  // Only an open screen closes: a closed one changes nothing and raises nothing.
  void close() override;

  void onCreate() override;
  bool wantsFrames() const override { return false; }
};

}  // namespace ow
