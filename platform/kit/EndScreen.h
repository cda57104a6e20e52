#pragma once
// The character kit's end screen: the panel shown when the run is over (the scene reveals it).
// While it shows, the pause cannot open under it and the mouse is free; its buttons play the
// game scene again, straight into play, or quit. The panel and its texts are the scene's.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Widgets.h"

namespace ow {

class EndScreen : public Component {
 public:
  static constexpr std::string_view kKind = "EndScreen";
  static void describe(Describe<EndScreen>& d) {
    d.field("playAgainButton", &EndScreen::playAgainButton)
        .field("quitButton", &EndScreen::quitButton)
        .field("sceneName", &EndScreen::sceneName);
  }

  Ref<Button> playAgainButton, quitButton;
  std::string sceneName;  // the scene Play again loads

  void onCreate() override;
  // Runs only while its object shows: keeps the pause input off and the mouse free.
  void onFrame() override;
  void playAgain();
};

}  // namespace ow
