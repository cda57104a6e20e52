#pragma once
// What of the game window the display leaves usable: the part inside the display's usable
// bounds, clear of system bars and of what SDL knows of cut-outs (on a phone it may know
// nothing and give the whole screen); in a browser, inside what the page's CSS gives as the
// screen's safe area.
union SDL_Event;
struct SDL_Window;

namespace ow {

// A window of `width` x `height` whose usable part is the rectangle at (x, y) of `w` x `h`, all
// in the window's own coordinates; the rectangle may reach past the window.
struct UsableArea {
  int width = 0, height = 0;
  int x = 0, y = 0, w = 0, h = 0;
};

// False when SDL cannot say (no window, no display under it).
bool usableArea(SDL_Window* window, UsableArea& out);

// The window's usable area, asked of SDL again only after the window or a display changed.
class UsableAreaWatch {
 public:
  void event(const SDL_Event& event);
  // The whole window when SDL cannot say.
  const UsableArea& area(SDL_Window* window);

 private:
  bool stale_ = true;
  UsableArea area_;
};

}  // namespace ow
