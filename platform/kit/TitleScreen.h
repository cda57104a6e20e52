#pragma once
// The character kit's title screen: the panel that opens the game over the live station and
// holds the game as the pause does (time scale 0, pause input off) until the player starts.
// The panel, its texts and its buttons are the scene's; this component shows and hides them.
// Whether it shows is the program's choice (the host's `titleShowing`): only where a person plays.
// Elsewhere (headless runs, bots, pictures) it hides the panel and changes nothing else, so
// those runs go exactly as they would without it.
#include "platform/audio/AudioSource.h"
#include "platform/kit/Host.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/ui/Widgets.h"

namespace ow {

class TitleScreen : public Component {
 public:
  static constexpr std::string_view kKind = "TitleScreen";
  static void describe(Describe<TitleScreen>& d) {
    d.field("screen", &TitleScreen::screen)
        .field("startButton", &TitleScreen::startButton)
        .field("settingsButton", &TitleScreen::settingsButton)
        .field("quitButton", &TitleScreen::quitButton)
        .field("settingsScreen", &TitleScreen::settingsScreen)
        .field("music", &TitleScreen::music);
  }

  Ref<SceneObject> screen;  // the panel: the name, the rules, the best run and the buttons
  Ref<Button> startButton, settingsButton, quitButton;
  Ref<SettingsScreen> settingsScreen;  // opened from the title; closing it shows the title again
  // Plays its clip while the title holds the game and stops at Start; a source `overScreens`,
  // so it is heard while the rest of the game's sound waits.
  Ref<AudioSource> music;

  Event startEvent;  // play has started: the game runs and the window takes the mouse

  // The title screen that holds the game of `host` now (shown, or its settings open).
  static TitleScreen* holdingNow(const Host& host);
  bool holding() const { return holding_; }
  // Lets the game go: hides the panel, time runs, the pause input works, the mouse is taken.
  void start();

  void onCreate() override;
  void onStartup() override;
  void onDestroy() override;
  bool wantsFrames() const override { return false; }

 private:
  void decide();
  void openSettings();
  TitleShowing showing_ = TitleShowing::Never;
  bool holding_ = false;
};

}  // namespace ow
