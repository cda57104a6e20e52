// The game window on SDL's offscreen video driver: it allows landscape only, and what of it the
// display leaves usable (where the touch controls may go) follows the window as it moves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "platform/input/TouchLayout.h"
#include "platform/window/sdl/GlContext.h"
#include "platform/window/sdl/SafeArea.h"

namespace ow {
namespace {

struct OffscreenVideo {
  OffscreenVideo() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    up = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  ~OffscreenVideo() {
    if (up) SDL_Quit();
  }
  bool up = false;
};

SafeInsets insetsOf(const UsableArea& a) {
  return SafeInsets::ofRect(static_cast<float>(a.width), static_cast<float>(a.height),
                            static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w),
                            static_cast<float>(a.h));
}

TEST(SafeArea, TheWindowIsLandscapeOnlyAndKeepsTheControlsOnTheUsableScreen) {
  OffscreenVideo video;
  ASSERT_TRUE(video.up) << SDL_GetError();
  std::string error;
  auto window = GameWindow::open("Ostwick", 800, 360, error);
  ASSERT_TRUE(window) << error;
  const char* orientations = SDL_GetHint(SDL_HINT_ORIENTATIONS);
  ASSERT_NE(orientations, nullptr);
  EXPECT_STREQ(orientations, "LandscapeLeft LandscapeRight");

  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  SDL_Window* w = window->sdl();
  SDL_SetWindowSize(w, 400, 200);
  struct Case {
    const char* where;
    int x, y;  // of the window, from the usable bounds' top left
    SafeInsets safe;
  };
  const Case cases[] = {
      {"inside", 20, 20, {}},
      {"at the top left corner", 0, 0, {}},
      {"past the right edge by 100", usable.w - 300, 20, {0, 0, 0.25f, 0}},
      {"past the left edge by 40 and the bottom by 20", -40, usable.h - 180, {0.1f, 0, 0, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SDL_SetWindowPosition(w, usable.x + c.x, usable.y + c.y);
    UsableArea a;
    ASSERT_TRUE(usableArea(w, a));
    EXPECT_EQ(a.width, 400);
    EXPECT_EQ(a.height, 200);
    const SafeInsets s = insetsOf(a);
    EXPECT_FLOAT_EQ(s.left, c.safe.left);
    EXPECT_FLOAT_EQ(s.top, c.safe.top);
    EXPECT_FLOAT_EQ(s.right, c.safe.right);
    EXPECT_FLOAT_EQ(s.bottom, c.safe.bottom);
  }

  // SDL is asked again after the window or a display changes, so a window moved (or a phone
  // turned) gets its new area; without a window the area is nothing but the window.
  SDL_SetWindowPosition(w, usable.x + usable.w - 300, usable.y + 20);
  UsableAreaWatch watch;
  EXPECT_FLOAT_EQ(insetsOf(watch.area(w)).right, 0.25f);
  SDL_SetWindowPosition(w, usable.x + 20, usable.y + 20);
  SDL_Event moved;
  std::memset(&moved, 0, sizeof moved);
  moved.type = SDL_WINDOWEVENT;
  moved.window.event = SDL_WINDOWEVENT_MOVED;
  watch.event(moved);
  EXPECT_EQ(insetsOf(watch.area(w)), SafeInsets{});
  UsableAreaWatch none;
  EXPECT_EQ(insetsOf(none.area(nullptr)), SafeInsets{});
}

}  // namespace
}  // namespace ow
