// Which SDL events the overlay keeps from the game's input.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/ui/imgui/OverlayUi.h"

namespace ow {
namespace {

// Calls the static decision function with plain flags, so no OverlayUi object is involved.
// Releases must pass even with both flags set: a button pressed in play and let go over a menu
// would otherwise stay held for the game.
TEST(OverlayEvents, PressesOverAMenuStayThereAndReleasesAlwaysReachTheGame) {
  struct Case {
    const char* what;
    std::uint32_t type;
    // Mouse and finger presses, moves and the wheel follow wantsMouse, and key presses follow
    // wantsKeyboard alone; the pad and quit rows set both flags and still expect false.
    bool wantsMouse, wantsKeyboard, taken;
  };
  const Case cases[] = {
      {"click on a menu", SDL_MOUSEBUTTONDOWN, true, false, true},
      {"click with no menu", SDL_MOUSEBUTTONDOWN, false, false, false},
      {"mouse move over a menu", SDL_MOUSEMOTION, true, false, true},
      {"wheel over a menu", SDL_MOUSEWHEEL, true, false, true},
      {"finger on a menu", SDL_FINGERDOWN, true, false, true},
      {"finger moving on a menu", SDL_FINGERMOTION, true, false, true},
      {"finger in play", SDL_FINGERDOWN, false, false, false},
      {"mouse release over a menu", SDL_MOUSEBUTTONUP, true, true, false},
      {"finger lifted over a menu", SDL_FINGERUP, true, true, false},
      {"key while typing into a widget", SDL_KEYDOWN, false, true, true},
      {"key otherwise", SDL_KEYDOWN, true, false, false},
      {"key release while typing", SDL_KEYUP, false, true, false},
      {"pad button", SDL_CONTROLLERBUTTONDOWN, true, true, false},
      {"quit", SDL_QUIT, true, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OverlayUi::takes(c.type, c.wantsMouse, c.wantsKeyboard), c.taken) << c.what;
}

// init() is not called, so the overlay has no window. A mouse press is the telling event here,
// since takes() keeps that type when the mouse is wanted.
TEST(OverlayEvents, WithoutAWindowNothingIsTaken) {
  Settings settings;
  Texts texts;
  OverlayUi ui(settings, texts);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  EXPECT_FALSE(ui.handleEvent(e));
}

}  // namespace
}  // namespace ow
