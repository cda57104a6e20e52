#pragma once
// What a browser's page tells the game besides SDL's events, and what the game tells the page.
// Only the web build has a page; elsewhere nothing happens and nothing is heard.
//
// The page is hidden (another tab, a phone's app switch) or left: the game is told at once,
// since a hidden page gets no more animation frames. The browser lets the mouse go (the player
// pressed Escape, which the browser keeps for itself while it holds the mouse) and the player
// steps back in the history (a phone's back gesture): the game reads those at its next turn.
#include <functional>
#include <string>

namespace ow {

// What a screen's edges lose to a notch or rounded corners, as the page lays them out: CSS
// pixels, with the canvas's size in the same.
struct PageInsets {
  double left = 0, top = 0, right = 0, bottom = 0;
  double width = 0, height = 0;
};

class BrowserPage {
 public:
  // What happened since the last turn.
  struct News {
    bool mouseReleased = false;  // the browser ended its hold on the mouse by itself
    bool back = false;           // the player stepped back in the history
  };

  // Listens to the page from now on; `hidden` runs as the page is hidden or left, before the
  // browser stops its frames (SDL's own event for it is already queued). False without a page.
  static bool listen(std::function<void()> hidden);
  static News take();
  // While `playing`, a history entry of the game's own stands before the page's, so a step
  // back reaches the game (as News::back) and not the page before.
  static void holdBack(bool playing);
  // The screen's safe area as CSS lays it out (`env(safe-area-inset-*)`); false without a page.
  static bool insets(PageInsets& out);
  // Puts `json` on the page as window.ostwick[key], for a test or a curious player to read.
  static void publish(const std::string& key, const std::string& json);
};

}  // namespace ow
