/*
 * Wraps SDL's start and end, its event queue, the cursor and a frame timer for the windowed loop.
 * start() comes first, and the destructor quits SDL only if it succeeded.
 */
#include "platform/window/sdl/WindowSystem.h"

#include <SDL.h>

#include "platform/window/sdl/GlContext.h"

namespace ow {

WindowSystem::~WindowSystem() {
  if (up_) SDL_Quit();
}

bool WindowSystem::start(std::string& error) {
  // A phone's back button comes to the game (as Escape) instead of closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  up_ = true;
  return true;
}

void WindowSystem::waitForEvents(int milliseconds) { SDL_WaitEventTimeout(nullptr, milliseconds); }

std::string WindowSystem::invisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy")) return driver;
  return {};
}

bool pollWindowEvents(GameWindow& window,
                      const std::function<void(const SDL_Event&, int width, int height)>& each) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window.sdl(), &w, &h);
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The loop goes on after a quit, so the queue is still emptied and `each` sees the quit event
    // too.
    if (e.type == SDL_QUIT) open = false;
    // Repeats are ignored, or holding F11 would flip the window back and forth.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window.toggleFullscreen();
    each(e, w, h);
  }
  return open;
}

void CursorState::apply(bool locked, bool visible) {
  // Until known_ is set, the members are only guesses at SDL's state, so the first call passes
  // both wishes on.
  if (!known_ || locked != locked_) SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
  if (!known_ || visible != visible_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
  known_ = true;
  locked_ = locked;
  visible_ = visible;
}

void CursorState::release() { SDL_SetRelativeMouseMode(SDL_FALSE); }

FrameClock::FrameClock()
    : ticks_(static_cast<double>(SDL_GetPerformanceFrequency())), last_(SDL_GetPerformanceCounter()) {}

double FrameClock::next() {
  const unsigned long long now = SDL_GetPerformanceCounter();
  // Counter ticks over ticks per second: 160000 ticks at 10000000 a second give 0.016.
  const double dt = static_cast<double>(now - last_) / ticks_;
  last_ = now;
  return dt;
}

}  // namespace ow
