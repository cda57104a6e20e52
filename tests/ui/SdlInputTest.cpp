// The keyboard's keys and the controller's buttons as the menus and the pause read them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/sdl/SdlInput.h"

namespace ow {
namespace {

using Press = bool InputActions::*;
// Every case compares all five of these, not just the one it expects, so a key that also set a
// second action would fail: Escape must set pausePressed and leave menuBack false.
constexpr Press kPresses[] = {&InputActions::pausePressed, &InputActions::menuUp, &InputActions::menuDown,
                              &InputActions::menuAccept, &InputActions::menuBack};

// Each press counts once, on the next collect; a key's repeats and the other keys and buttons
// press nothing.
TEST(SdlInput, KeysAndButtonsPressTheMenusAndThePauseOnce) {
  struct Case {
    const char* name;
    Uint32 type;
    // Which field of the event this goes into depends on `type`: the key symbol for SDL_KEYDOWN,
    // the button otherwise.
    int code;     // a key, or a controller button
    // A null member pointer equals no entry of kPresses, so such a case expects all five to be
    // false.
    Press press;  // none: nothing is pressed
    bool repeat = false;
  };
  const Case cases[] = {
      {"Escape", SDL_KEYDOWN, SDLK_ESCAPE, &InputActions::pausePressed},
      {"a phone's back button", SDL_KEYDOWN, SDLK_AC_BACK, &InputActions::pausePressed},
      {"up", SDL_KEYDOWN, SDLK_UP, &InputActions::menuUp},
      {"W", SDL_KEYDOWN, SDLK_w, &InputActions::menuUp},
      {"down", SDL_KEYDOWN, SDLK_DOWN, &InputActions::menuDown},
      {"S", SDL_KEYDOWN, SDLK_s, &InputActions::menuDown},
      {"Enter", SDL_KEYDOWN, SDLK_RETURN, &InputActions::menuAccept},
      {"the keypad's Enter", SDL_KEYDOWN, SDLK_KP_ENTER, &InputActions::menuAccept},
      {"Space", SDL_KEYDOWN, SDLK_SPACE, &InputActions::menuAccept},
      {"Backspace", SDL_KEYDOWN, SDLK_BACKSPACE, &InputActions::menuBack},
      {"Escape held", SDL_KEYDOWN, SDLK_ESCAPE, nullptr, true},
      {"a letter", SDL_KEYDOWN, SDLK_q, nullptr},
      {"Start", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START, &InputActions::pausePressed},
      {"the d-pad's up", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP, &InputActions::menuUp},
      {"the d-pad's down", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
       &InputActions::menuDown},
      {"A", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A, &InputActions::menuAccept},
      {"B", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B, &InputActions::menuBack},
      {"X", SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X, nullptr},
  };
  for (const Case& c : cases) {
    // A fresh input for each case keeps a press left over from one row from showing up in the
    // next.
    SdlInput input;
    SDL_Event e{};
    e.type = c.type;
    if (c.type == SDL_KEYDOWN) {
      e.key.keysym.sym = c.code;
      // SDL reports a held key as further SDL_KEYDOWN events with `repeat` set; the "Escape held"
      // event differs from the "Escape" one in this alone.
      e.key.repeat = c.repeat ? 1 : 0;
    } else {
      e.cbutton.button = static_cast<Uint8>(c.code);
    }
    input.handle(e, 1280, 720);
    InputActions first, next;
    // Both collects follow a single handled event, so `first` takes the press and `next` shows
    // whether taking it also cleared it.
    input.collect(first, 0);
    input.collect(next, 0);
    for (Press p : kPresses) {
      EXPECT_EQ(first.*p, p == c.press) << c.name;
      EXPECT_FALSE(next.*p) << c.name << ": counted again";
    }
  }
}

}  // namespace
}  // namespace ow
