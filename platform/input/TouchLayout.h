#pragma once
// Where the on-screen touch controls are: the overlay draws them there and the touch input
// reads touches against the same rectangles. Everything is a fraction of the screen, origin
// top-left, as touch positions arrive; round shapes are sized by the screen's height, so the
// width fractions depend on the aspect ratio (width / height). Every control lies inside the
// screen's safe area: clear of notches, rounded corners and system bars.
#include <algorithm>
#include <cmath>

namespace ow {

struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;  // fractions of the screen
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// What the screen loses at each edge to notches, rounded corners and system bars: left and right
// as fractions of the width, top and bottom of the height.
struct SafeInsets {
  float left = 0, top = 0, right = 0, bottom = 0;
  // The most an edge may lose: the controls need the rest, and more is a mistake somewhere.
  static constexpr float kMost = 0.25f;

  // A margin of `heights` screen heights at every edge, on a screen of the given aspect ratio.
  static SafeInsets margin(float heights, float aspect) {
    const float h = std::isfinite(heights) ? std::max(heights, 0.0f) : 0.0f;
    const float a = aspect > 0.1f && std::isfinite(aspect) ? aspect : 0.1f;
    return SafeInsets{h / a, h, h / a, h}.clamped();
  }
  // The insets of a screen of `width` x `height` pixels whose safe part is the rectangle at
  // (x, y) of `w` x `h` pixels; a rectangle reaching past the screen loses nothing there.
  static SafeInsets ofRect(float width, float height, float x, float y, float w, float h) {
    if (!(width > 0) || !(height > 0)) return {};
    return SafeInsets{x / width, y / height, (width - x - w) / width, (height - y - h) / height}.clamped();
  }
  // Each edge losing what the more cautious of the two says.
  SafeInsets widest(const SafeInsets& o) const {
    return SafeInsets{std::max(left, o.left), std::max(top, o.top), std::max(right, o.right),
                      std::max(bottom, o.bottom)}
        .clamped();
  }
  SafeInsets clamped() const {
    auto fit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, kMost) : 0.0f; };
    return SafeInsets{fit(left), fit(top), fit(right), fit(bottom)};
  }
  bool operator==(const SafeInsets&) const = default;
};

struct TouchLayout {
  ScreenRect safeArea;           // every control lies in here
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

// The layout for a screen of the given aspect ratio; `size` is the player's control-size setting,
// `safe` what the screen loses at its edges.
inline TouchLayout touchLayout(float aspect, float size = 1.0f, SafeInsets safe = {}) {
  aspect = aspect > 0.1f ? aspect : 0.1f;
  size = std::clamp(size, 0.3f, 2.0f);
  safe = safe.clamped();
  TouchLayout t;
  // The safe area's edges, and its width and height in screen heights.
  const float left = safe.left, right = 1.0f - safe.right, top = safe.top, bottom = 1.0f - safe.bottom;
  const float wide = (right - left) * aspect, high = bottom - top;
  const float middle = (left + right) / 2;
  t.safeArea = {left, top, right - left, bottom - top};
  // Left: the lower two thirds of the left half move; the stick rests near the bottom corner,
  // where a thumb lands.
  t.moveArea = {left, top + high / 3.0f, middle - left, high * (2.0f / 3.0f)};
  const float margin = 0.06f;  // of the height, from the safe area's edges
  // As big as asked, but the whole stick stays in the left half, also on a screen held upright.
  t.stickRadius = std::max(0.04f, std::min({0.14f * size, 0.25f * high, 0.25f * wide - margin}));
  t.stickY = bottom - margin - t.stickRadius;
  t.stickX = left + (margin + t.stickRadius) / aspect;
  // Right: the whole right half looks around.
  t.lookArea = {middle, top, right - middle, high};
  // The pause button: a square in the top right corner.
  const float side = std::min(0.12f * size, 0.25f * high);
  t.pauseButton = {right - (0.03f + side) / aspect, top + 0.03f, side / aspect, side};
  // The run button: a square over the stick, where the thumb reaches by moving up a little.
  const float run = std::min({0.11f * size, 0.2f * high, t.stickRadius * 2});
  const float runY = std::max(top + 0.02f, t.stickY - t.stickRadius - 0.04f - run);
  t.runButton = {t.stickX - run / 2 / aspect, runY, run / aspect, run};
  return t;
}

}  // namespace ow
