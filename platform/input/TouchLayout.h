#pragma once
// Where the on-screen touch controls are: the overlay draws them there and the touch input
// reads touches against the same rectangles. Everything is a fraction of the screen, origin
// top-left, as touch positions arrive; round shapes are sized by the screen's height, so the
// width fractions depend on the aspect ratio (width / height).
#include <algorithm>

namespace ow {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // fractions of the screen
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

struct TouchLayout {
  ScreenRect moveArea;           // a touch that starts here drives the movement stick
  float stickX = 0, stickY = 0;  // the stick's resting centre
  float stickRadius = 0;         // fraction of the screen's height: full tilt at this distance
  ScreenRect lookArea;           // a touch that starts here turns the view
  ScreenRect pauseButton;        // lies inside the look area and wins over it
  ScreenRect runButton;          // above the stick: the player runs while a finger holds it

  // What a touch starting at (x, y) is for.
  enum class Zone { None, Move, Look, Pause, Run };
  Zone zoneAt(float x, float y) const {
    if (pauseButton.contains(x, y)) return Zone::Pause;
    if (runButton.contains(x, y)) return Zone::Run;
    if (moveArea.contains(x, y)) return Zone::Move;
    if (lookArea.contains(x, y)) return Zone::Look;
    return Zone::None;
  }
};

// The layout for a screen of the given aspect ratio; `size` is the player's control-size setting.
inline TouchLayout touchLayout(float aspect, float size = 1.0f) {
  aspect = aspect > 0.1f ? aspect : 0.1f;
  size = std::clamp(size, 0.3f, 2.0f);
  TouchLayout t;
  // Left: the lower two thirds of the left half move; the stick rests near the bottom corner,
  // where a thumb lands.
  t.moveArea = {0.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f};
  const float margin = 0.06f;  // of the height, from the screen's edges
  // As big as asked, but the whole stick stays in the left half, also on a screen held upright.
  t.stickRadius = std::max(0.04f, std::min({0.14f * size, 0.25f, 0.25f * aspect - margin}));
  t.stickY = 1.0f - margin - t.stickRadius;
  t.stickX = (margin + t.stickRadius) / aspect;
  // Right: the whole right half looks around.
  t.lookArea = {0.5f, 0.0f, 0.5f, 1.0f};
  // The pause button: a square in the top right corner.
  const float side = std::min(0.12f * size, 0.25f);
  t.pauseButton = {1.0f - (0.03f + side) / aspect, 0.03f, side / aspect, side};
  // The run button: a square over the stick, where the thumb reaches by moving up a little.
  const float run = std::min({0.11f * size, 0.2f, t.stickRadius * 2});
  const float runY = std::max(0.02f, t.stickY - t.stickRadius - 0.04f - run);
  t.runButton = {t.stickX - run / 2 / aspect, runY, run / aspect, run};
  return t;
}

}  // namespace ow
