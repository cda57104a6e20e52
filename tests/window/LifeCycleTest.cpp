// The app's comings and goings in a window of SDL's offscreen video driver, with the events a
// phone or a desktop sends pushed into its queue: the back button acts as Escape, and going to
// the background or losing the focus pauses the game through its pause manager, holds the
// sound, saves the settings and stops drawing; back again, the pause screen waits for the player.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Session.h"
#include "app/WindowRun.h"
#include "platform/audio/openal/OpenAlAudio.h"
#include "platform/kit/Host.h"
#include "platform/kit/PauseManager.h"
#include "platform/kit/SettingsScreen.h"
#include "platform/kit/SettingsStore.h"
#include "platform/kit/TitleScreen.h"
#include "platform/ui/Widgets.h"

namespace ow {
namespace {

namespace fs = std::filesystem;

// Queues the event and returns; the run's loop meets it on a later poll, which is why a step's
// result is checked turns afterwards and not straight after `act`.
void push(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

// Sends the press and its release, so no key stays held into the next step.
void pushKey(SDL_Keycode key) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
    SDL_PushEvent(&e);
  }
}

void pushWindowEvent(SDL_Window* window, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.windowID = SDL_GetWindowID(window);
  SDL_PushEvent(&e);
}

// False both when no object has the name and when the object or a parent of it is inactive.
bool shows(Runtime& rt, const std::string& name) {
  Ref<SceneObject> o = rt.scene()->findAnyByName(name);
  return o && o->activeInHierarchy();
}

template <class T>
T* componentOn(Runtime& rt, const std::string& name) {
  Ref<SceneObject> o = rt.scene()->findAnyByName(name);
  return o ? o->find<T>() : nullptr;
}

// A file that cannot be opened gives an empty string, so a search in it finds nothing and the
// caller's check fails without an exception.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One step of the script: what is pushed or done, then what must hold some turns of the loop
// later (a turn away draws nothing, so frames are counted by the runtime, not by turns).
struct Step {
  const char* what;
  std::function<void(Runtime&)> act;
  std::function<void(Runtime&, bool drawing)> check;
};

TEST(LifeCycle, BackButtonBackgroundAndFocusPauseAndComeBackToThePauseScreen) {
  const fs::path prefs = fs::temp_directory_path() / ("ostwick_lifecycle_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same pid may have left, so a settings file found later
  // was written by this run.
  fs::remove_all(prefs);
  ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  ::setenv("ALSOFT_DRIVERS", "null", 1);

  Options options;
  options.width = 160;
  options.height = 90;
  options.quiet = true;
  Session session(options, findGamePaths(OSTWICK_BINARY));
  Host& host = session.host();
  host.settingsFile = prefs / "settings.json";
  host.titleShowing = TitleShowing::PlayAtOnce;
  // Filled in while the run goes on: `window` by the `opened` hook, `pm` by the first step's
  // check, `framesAway` by the background step's. The steps capture them by reference and later
  // steps rely on them, so the order of the steps matters.
  SDL_Window* window = nullptr;
  PauseManager* pm = nullptr;
  std::uint64_t framesAway = 0;
  auto paused = [&](Runtime& rt) { return PauseManager::in(*rt.scene())->paused(); };
  // Also false when there is no audio stage, so the later check that the sound is let go means
  // something only because the background step first required true.
  auto held = [&](Runtime& rt) {
    OpenAlAudio* audio = rt.stage<OpenAlAudio>();
    return audio && audio->held();
  };
  const std::vector<Step> steps = {
      {"play", [](Runtime&) {},
       [&](Runtime& rt, bool drawing) {
         pm = PauseManager::in(*rt.scene());
         EXPECT_TRUE(drawing);
         EXPECT_FALSE(paused(rt));
         EXPECT_GT(rt.time().gameTime, 0.0);
         EXPECT_TRUE(rt.cursor().locked);
       }},
      {"the back button pauses", [](Runtime&) { pushKey(SDLK_AC_BACK); },
       [&](Runtime& rt, bool) {
         EXPECT_TRUE(paused(rt));
         EXPECT_TRUE(shows(rt, "PauseScreen"));
         EXPECT_FALSE(rt.cursor().locked);
       }},
      {"and backs out of the settings",
       [](Runtime& rt) {
         componentOn<Button>(rt, "SettingsButton")->click();
         // The click has to open the screen at once: this is checked here, before the back key is
         // queued, so that the step proves a way out of an open screen.
         EXPECT_TRUE(componentOn<SettingsScreen>(rt, "SettingsScreen")->open());
         pushKey(SDLK_AC_BACK);
       },
       [&](Runtime& rt, bool) {
         EXPECT_FALSE(componentOn<SettingsScreen>(rt, "SettingsScreen")->open());
         EXPECT_TRUE(shows(rt, "PauseScreen"));
         EXPECT_TRUE(paused(rt)) << "backing out of the settings is not continuing";
       }},
      {"to the background",
       [&](Runtime&) {
         // The step before left the game paused; without resuming first, the check for a pause
         // would pass even if going away did nothing.
         pm->resume();
         host.settings.fieldOfView = 91;
         push(SDL_APP_WILLENTERBACKGROUND);
       },
       [&](Runtime& rt, bool drawing) {
         EXPECT_FALSE(drawing);
         EXPECT_TRUE(paused(rt));
         EXPECT_TRUE(held(rt)) << "silent in the background";
         EXPECT_NE(slurp(prefs / "settings.json").find("\"fieldOfView\": 91"), std::string::npos)
             << "the settings are saved before the system may end the app";
         framesAway = rt.time().frame;
       }},
      {"still away", [](Runtime&) {},
       [&](Runtime& rt, bool drawing) {
         EXPECT_FALSE(drawing);
         EXPECT_EQ(rt.time().frame, framesAway) << "no frame runs in the background";
       }},
      {"back to the foreground", [](Runtime&) { push(SDL_APP_DIDENTERFOREGROUND); },
       [&](Runtime& rt, bool drawing) {
         EXPECT_TRUE(drawing);
         EXPECT_GT(rt.time().frame, framesAway);
         EXPECT_FALSE(held(rt));
         EXPECT_TRUE(paused(rt)) << "the pause screen waits for the player";
         EXPECT_TRUE(shows(rt, "PauseScreen"));
       }},
      {"the focus lost",
       [&](Runtime&) {
         pm->resume();
         pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
       },
       [&](Runtime& rt, bool drawing) {
         EXPECT_FALSE(drawing);
         EXPECT_TRUE(paused(rt));
         EXPECT_TRUE(shows(rt, "PauseScreen"));
         EXPECT_TRUE(held(rt));
       }},
      {"and found again", [&](Runtime&) { pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED); },
       [&](Runtime& rt, bool drawing) {
         EXPECT_TRUE(drawing);
         EXPECT_TRUE(paused(rt));
       }},
      {"quit", [](Runtime&) { push(SDL_QUIT); }, [](Runtime&, bool) {}},
  };

  // A step is checked 12 turns after it acts: turn 12 does the first act, turn 24 checks it and
  // does the second, and turn 108 checks the eighth and pushes the quit.
  constexpr int kTurnsPerStep = 12;
  int turn = 0;
  std::size_t step = 0;
  WindowHooks hooks;
  hooks.opened = [&](SDL_Window* w) { window = w; };
  hooks.turned = [&](Runtime& rt, bool drawing) {
    if (++turn % kTurnsPerStep != 0 || step >= steps.size()) return;
    // The check comes before the next act, which changes the state being checked. After the last
    // act `step` equals the size and the hook returns early, so the quit's own check is never
    // called.
    if (step > 0) {
      SCOPED_TRACE(steps[step - 1].what);
      steps[step - 1].check(rt, drawing);
    }
    steps[step].act(rt);
    ++step;
  };
  EXPECT_EQ(runWindowed(session, options, hooks), 0);
  // Nine means the quit was acted on; a loop that ended sooner leaves `step` lower, and the checks
  // it skipped would otherwise go unnoticed.
  EXPECT_EQ(step, steps.size()) << "the script ran to its end";

  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("ALSOFT_DRIVERS");
  fs::remove_all(prefs);
}

}  // namespace
}  // namespace ow
