/*
 * Works out which part of a window the display leaves usable and keeps the answer until event() is
 * handed a window or display event.
 */
#include "platform/window/sdl/SafeArea.h"

#include <SDL.h>

namespace ow {

bool usableArea(SDL_Window* window, UsableArea& out) {
  if (!window) return false;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &out.width, &out.height);
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable;
  if (display < 0 || out.width <= 0 || out.height <= 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
    return false;
  // From desktop to window coordinates: usable bounds starting at 0 under a window at 100 give
  // -100, left of the window's own edge.
  out.x = usable.x - x;
  out.y = usable.y - y;
  out.w = usable.w;
  out.h = usable.h;
  return true;
}

void UsableAreaWatch::event(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT || e.type == SDL_DISPLAYEVENT) stale_ = true;
}

const UsableArea& UsableAreaWatch::area(SDL_Window* window) {
  if (stale_) {
    if (!usableArea(window, area_)) {
      area_ = {};
      if (window) SDL_GetWindowSize(window, &area_.width, &area_.height);
      area_.w = area_.width;
      area_.h = area_.height;
    }
    stale_ = false;
  }
  return area_;
}

}  // namespace ow
