// The touch controls act where the overlay draws them: the same layout, the same size setting,
// the same screen shape.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/TouchInput.h"

namespace ow::test {
namespace {

// What one finger does when it lands at (x, y), drags by (dx, dy) and lifts there.
InputActions gesture(TouchInput& touch, float x, float y, float dx, float dy, bool lift = true) {
  touch.down(1, x, y);
  touch.move(1, x + dx, y + dy);
  InputActions held;
  touch.collect(held);
  if (!lift) return held;
  touch.up(1, x + dx, y + dy);
  InputActions after;
  touch.collect(after);
  held.pausePressed = after.pausePressed;
  held.lookX += after.lookX;
  held.lookY += after.lookY;
  return held;
}

// Across screen shapes and control sizes, a short drag starting anywhere does what the drawn
// layout says of that spot: moves in the move area, turns in the look area, pauses (as a tap) on
// the pause button, and nothing elsewhere.
TEST(TouchInput, EachSpotDoesWhatTheDrawnLayoutSaysOfIt) {
  const struct {
    float aspect, size;
    SafeInsets safe;
  } screens[] = {{16.0f / 9.0f, 1.0f, {}},
                 {16.0f / 9.0f, 2.0f, {}},
                 {4.0f / 3.0f, 0.3f, {}},
                 {9.0f / 19.5f, 1.0f, {}},
                 {9.0f / 19.5f, 2.0f, {}},
                 // A notch on the left and rounded corners: the controls move in from the edges.
                 {20.0f / 9.0f, 1.0f, {0.06f, 0.04f, 0.02f, 0.05f}}};
  for (const auto& screen : screens) {
    const TouchLayout layout = touchLayout(screen.aspect, screen.size, screen.safe);
    for (float x = 0.01f; x < 1.0f; x += 0.04f) {
      for (float y = 0.01f; y < 1.0f; y += 0.04f) {
        TouchInput touch;
        touch.setScreen(screen.aspect, screen.size, screen.safe);
        const TouchLayout::Zone zone = layout.zoneAt(x, y);
        // A tap for the button; a small drag elsewhere.
        const float d = zone == TouchLayout::Zone::Pause ? 0.0f : 0.01f;
        const InputActions a = gesture(touch, x, y, d, d, true);
        SCOPED_TRACE(testing::Message()
                     << "aspect " << screen.aspect << " size " << screen.size << " at " << x << "," << y);
        EXPECT_EQ(a.pausePressed, zone == TouchLayout::Zone::Pause);
        EXPECT_EQ(a.lookX != 0 || a.lookY != 0, zone == TouchLayout::Zone::Look);
        // Moving is read while the finger is down.
        TouchInput held;
        held.setScreen(screen.aspect, screen.size, screen.safe);
        const InputActions m = gesture(held, x, y, d, d, false);
        EXPECT_EQ(m.moveX != 0 || m.moveY != 0, zone == TouchLayout::Zone::Move);
        EXPECT_EQ(m.run, zone == TouchLayout::Zone::Run);
      }
    }
  }
}

// The stick's push is measured from where the finger landed, in screen heights, and is full at
// the drawn stick's radius; further out it stays full, in the finger's direction. Several sticks
// add up, within the axes' range.
// A quick tap on the stick and a finger put back on it at once runs while it is held and moves
// like any stick; a slow press, a drag, a late second finger or one without times does not.
TEST(TouchInput, ADoubleTapOfTheStickRunsWhileTheSecondFingerHolds) {
  const struct Case {
    const char* name;
    double tapSeconds, gap;
    float tapTravel;
    bool timed, runs;
  } cases[] = {
      {"quick tap, back at once", 0.1, 0.1, 0, true, true},
      {"nearly the slowest tap and the longest gap", 0.29, 0.34, 0, true, true},
      {"a press, not a tap", 0.6, 0.1, 0, true, false},
      {"back too late", 0.1, 0.6, 0, true, false},
      {"the tap dragged", 0.1, 0.1, 0.1f, true, false},
      {"no times", 0.1, 0.1, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchInput touch;
    const TouchLayout t = touchLayout(16.0f / 9.0f);
    auto at = [&](double s) { return c.timed ? s : TouchInput::kNoTime; };
    touch.down(1, t.stickX, t.stickY, at(10));
    touch.up(1, t.stickX, t.stickY + c.tapTravel, at(10 + c.tapSeconds));
    touch.down(2, t.stickX, t.stickY, at(10 + c.tapSeconds + c.gap));
    touch.move(2, t.stickX, t.stickY - t.stickRadius);
    InputActions held;
    touch.collect(held);
    EXPECT_EQ(held.run, c.runs);
    EXPECT_GT(held.moveY, 0.9f);
    touch.up(2, t.stickX, t.stickY - t.stickRadius, at(20));
    InputActions after;
    touch.collect(after);
    EXPECT_FALSE(after.run);
    // Lifting a running finger readies no new double tap.
    touch.down(3, t.stickX, t.stickY, at(20.1));
    InputActions third;
    touch.collect(third);
    EXPECT_FALSE(third.run);
  }
}

TEST(TouchInput, TheStickIsFullAtTheDrawnRadius) {
  const float aspect = 2.0f;
  for (float size : {0.5f, 1.0f, 2.0f}) {
    const TouchLayout layout = touchLayout(aspect, size);
    const float r = layout.stickRadius;
    const float x = layout.stickX, y = layout.stickY;
    TouchInput touch;
    touch.setScreen(aspect, size);
    // Half the radius to the right (a share of the width is aspect times smaller).
    InputActions a = gesture(touch, x, y, 0.5f * r / aspect, 0, false);
    EXPECT_NEAR(a.moveX, 0.5f, 1e-4f) << size;
    EXPECT_NEAR(a.moveY, 0.0f, 1e-4f);
    touch.clear();
    // Up the whole radius: full forward.
    a = gesture(touch, x, y, 0, -r, false);
    EXPECT_NEAR(a.moveY, 1.0f, 1e-4f) << size;
    touch.clear();
    // Three radii out diagonally: full, along the diagonal.
    a = gesture(touch, x, y, 3 * r / aspect, 3 * r, false);
    EXPECT_NEAR(std::hypot(a.moveX, a.moveY), 1.0f, 1e-4f) << size;
    EXPECT_NEAR(a.moveX, -a.moveY, 1e-4f);
    // Lifted, the stick lets go.
    touch.up(1, x + 3 * r / aspect, y + 3 * r);
    InputActions none;
    touch.collect(none);
    EXPECT_EQ(none.moveX, 0.0f);
    EXPECT_EQ(none.moveY, 0.0f);
  }
}

// The pause button is a button: pressed and lifted on it, it pauses once; slid off before
// lifting, or pressed elsewhere and slid onto it, it does not. A finger keeps what it began as
// when the layout changes under it. Turning is handed over once.
TEST(TouchInput, ThePauseButtonAndTurningAreHandedOverOnce) {
  const float aspect = 16.0f / 9.0f;
  const TouchLayout layout = touchLayout(aspect, 1.0f);
  const ScreenRect& b = layout.pauseButton;
  const float bx = b.x + b.w / 2, by = b.y + b.h / 2;
  TouchInput touch;
  touch.setScreen(aspect, 1.0f);

  touch.down(7, bx, by);
  touch.up(7, bx, by);
  InputActions a, again;
  touch.collect(a);
  touch.collect(again);
  EXPECT_TRUE(a.pausePressed);
  EXPECT_FALSE(again.pausePressed);

  touch.down(7, bx, by);
  touch.up(7, bx - 0.3f, by + 0.3f);  // slid off
  touch.down(8, bx - 0.3f, by + 0.3f);
  touch.up(8, bx, by);  // slid on from the look area
  a = {};
  touch.collect(a);
  EXPECT_FALSE(a.pausePressed);

  // A look drag keeps turning after the controls grow under it.
  touch.down(9, 0.75f, 0.5f);
  touch.setScreen(aspect, 2.0f);
  touch.move(9, 0.8f, 0.5f);
  a = {};
  touch.collect(a);
  EXPECT_NEAR(a.lookX, 0.05f * aspect * touch.degreesPerScreen, 1e-3f);
  again = {};
  touch.collect(again);
  EXPECT_EQ(again.lookX, 0.0f);
}

}  // namespace
}  // namespace ow::test
