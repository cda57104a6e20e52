#include "platform/window/sdl/SafeArea.h"

#include <SDL.h>

#include <cmath>

#include "platform/window/sdl/BrowserPage.h"

namespace ow {

bool usableArea(SDL_Window* window, UsableArea& out) {
  if (!window) return false;
  // In a browser the page knows the notch (CSS's safe-area insets, in CSS pixels); the window
  // counts in its own pixels, so the insets are scaled by the window's size over the canvas's.
  if (PageInsets page; BrowserPage::insets(page)) {
    SDL_GetWindowSize(window, &out.width, &out.height);
    if (out.width <= 0 || out.height <= 0) return false;
    const double sx = out.width / page.width, sy = out.height / page.height;
    out.x = static_cast<int>(std::lround(page.left * sx));
    out.y = static_cast<int>(std::lround(page.top * sy));
    out.w = out.width - out.x - static_cast<int>(std::lround(page.right * sx));
    out.h = out.height - out.y - static_cast<int>(std::lround(page.bottom * sy));
    return true;
  }
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &out.width, &out.height);
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable;
  if (display < 0 || out.width <= 0 || out.height <= 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0)
    return false;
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
