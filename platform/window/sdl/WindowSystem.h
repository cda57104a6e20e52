#pragma once
// What the windowed loop asks of SDL besides the window itself: the window system for the run,
// the events, the cursor and the clock. The loop that joins them to the game lives with the
// program; nothing here knows the game.
#include <functional>
#include <string>

union SDL_Event;

namespace ow {

class GameWindow;

// SDL's video, events and game controllers, up from start() until it is destroyed.
class WindowSystem {
 public:
  WindowSystem() = default;
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;
  // False, with SDL's reason in `error`, when there is no window system to start.
  bool start(std::string& error);
  // The video driver's name when it is one that shows nothing ("offscreen", "dummy"), else empty.
  static std::string invisibleDriver();
  // Sleeps until an event waits or `milliseconds` have passed (while nothing is drawn).
  static void waitForEvents(int milliseconds);

 private:
  bool up_ = false;
};

// Hands every waiting event to `each` in turn, with the window's size at the start; F11 also
// toggles full screen. False when the player asked to close the window.
bool pollWindowEvents(GameWindow& window,
                      const std::function<void(const SDL_Event&, int width, int height)>& each);

// The game's cursor wish, handed to SDL only when it changes.
class CursorState {
 public:
  void apply(bool locked, bool visible);
  // Gives the mouse back to the system.
  static void release();

 private:
  bool known_ = false, locked_ = false, visible_ = true;
};

// The real time between frames.
class FrameClock {
 public:
  FrameClock();
  // Seconds since the clock was made or last asked.
  double next();

 private:
  double ticks_;
  unsigned long long last_;
};

}  // namespace ow
