#pragma once
// What the program keeps for a whole run, beyond any one scene: the player's settings and the
// file they are kept in, the texts a player reads, and the title screen's state (whether it shows, which one
// holds the game, whether the next load plays at once). The session makes one and hands it to its runtime,
// where the kit's components find it, and to each backend that reads the settings. A runtime nobody handed
// one has its own, with the defaults: headless runs and tests.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/scene/Ref.h"
#include "platform/scene/Texts.h"
#include "platform/settings/Settings.h"

namespace ow {

class DebugLog;
class PauseManager;
class Runtime;
class Scene;
class TitleScreen;

// What the title screen does when a scene starts.
enum class TitleShowing {
  Never,      // hide it, touch nothing: headless runs, bots, pictures, tests
  Show,       // a person plays: show it and hold the game until Start
  PlayAtOnce  // a person plays, straight away: take the mouse and go
};

struct Host {
  Settings settings;
  // Where the settings are kept; empty in headless runs, where nothing is saved.
  std::optional<std::filesystem::path> settingsFile;
  // The texts by key and the language they are shown in; the overlay sets the language.
  Texts texts;

  // The program's choice for every scene load.
  TitleShowing titleShowing = TitleShowing::Never;
  // Whether the program can end itself: a browser's page cannot (the player closes the tab), so
  // there the menus offer no Quit.
  bool quitOffered = true;
  // The next scene load only plays at once (Play again); the choice above holds after it.
  bool playAtOnceNext = false;
  // The title screen that holds the game now, if one does.
  Ref<TitleScreen> titleHolding;
  // The pause manager found last, checked against the scene asked about before it is trusted.
  Ref<PauseManager> pauseFound;

  // Writes the settings to `settingsFile` when there is one; a failure is one warning line.
  void keepSettings(DebugLog& log) const;

  // Whether the menus of `scene` offer Quit (they do in a scene of no runtime).
  static bool quitOfferedIn(const Scene& scene);
  // The host of `rt` (one with the defaults if none was handed to it).
  static Host& of(Runtime& rt);
  // The host of the runtime `scene` runs in (MissingReference when it runs in none).
  static Host& of(const Scene& scene);
  // Hands `host` to `rt`.
  static void handTo(Runtime& rt, std::shared_ptr<Host> host);
};

}  // namespace ow
