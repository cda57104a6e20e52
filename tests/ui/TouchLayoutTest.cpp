// The touch controls' places, shared by the overlay and the touch input, and the settings' ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/TouchLayout.h"
#include "platform/settings/Settings.h"

namespace ow {
namespace {

using Zone = TouchLayout::Zone;

TEST(TouchLayout, EachTouchGoesToTheControlUnderIt) {
  const TouchLayout t = touchLayout(16.0f / 9.0f);
  struct Case {
    float x, y;
    Zone zone;
  };
  const Case cases[] = {
      {t.stickX, t.stickY, Zone::Move},  // on the stick
      {0.05f, 0.95f, Zone::Move},
      {0.49f, 0.5f, Zone::Move},
      {0.2f, 0.1f, Zone::None},  // the top left is left free
      {0.5f, 0.5f, Zone::Look},
      {0.75f, 0.9f, Zone::Look},
      {t.pauseButton.x + t.pauseButton.w / 2, t.pauseButton.y + t.pauseButton.h / 2, Zone::Pause},
      {t.runButton.x + t.runButton.w / 2, t.runButton.y + t.runButton.h / 2, Zone::Run},
      {0.999f, 0.999f, Zone::Look},
  };
  for (const Case& c : cases) EXPECT_EQ(t.zoneAt(c.x, c.y), c.zone) << c.x << ", " << c.y;
}

TEST(TouchLayout, RoundThingsStayRoundAndInsideTheirAreasOnEveryScreen) {
  for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 20.0f / 9.0f, 9.0f / 16.0f}) {
    for (float size : {Settings::kMinTouchControlSize, 1.0f, Settings::kMaxTouchControlSize}) {
      SCOPED_TRACE(::testing::Message() << "aspect " << aspect << ", size " << size);
      const TouchLayout t = touchLayout(aspect, size);
      const float height = 1000, width = height * aspect;
      // The pause button is square in pixels.
      EXPECT_NEAR(t.pauseButton.w * width, t.pauseButton.h * height, 0.5f);
      // The whole stick lies in the move area, in pixels.
      const float r = t.stickRadius * height;
      const float cx = t.stickX * width, cy = t.stickY * height;
      EXPECT_GE(cx - r, t.moveArea.x * width - 0.5f);
      EXPECT_LE(cx + r, (t.moveArea.x + t.moveArea.w) * width + 0.5f);
      EXPECT_GE(cy - r, t.moveArea.y * height - 0.5f);
      EXPECT_LE(cy + r, (t.moveArea.y + t.moveArea.h) * height + 0.5f);
      // The run button is square, on screen in the left half, above the stick and clear of it.
      EXPECT_NEAR(t.runButton.w * width, t.runButton.h * height, 0.5f);
      EXPECT_GE(t.runButton.x, 0.0f);
      EXPECT_GE(t.runButton.y, 0.0f);
      EXPECT_LE(t.runButton.x + t.runButton.w, 0.5f);
      EXPECT_LE((t.runButton.y + t.runButton.h) * height, cy - r);
      // The pause button is on screen.
      EXPECT_GE(t.pauseButton.x, 0.5f);
      EXPECT_LE(t.pauseButton.x + t.pauseButton.w, 1.0f);
    }
  }
  // Bigger controls for a bigger setting.
  EXPECT_GT(touchLayout(16.0f / 9.0f, 1.4f).stickRadius, touchLayout(16.0f / 9.0f, 1.0f).stickRadius);
}

TEST(Settings, ClampBringsEveryValueIntoItsRange) {
  Settings s;
  s.lookSensitivity = 100;
  s.fieldOfView = 10;
  s.masterVolume = NAN;
  s.touchControlSize = -1;
  s.invertLook = true;
  s.clamp();
  EXPECT_EQ(s.lookSensitivity, Settings::kMaxLookSensitivity);
  EXPECT_EQ(s.fieldOfView, Settings::kMinFieldOfView);
  EXPECT_EQ(s.masterVolume, 1.0f);  // not a number: back to the default
  EXPECT_EQ(s.touchControlSize, Settings::kMinTouchControlSize);
  EXPECT_TRUE(s.invertLook);
  Settings d;
  d.clamp();
  EXPECT_EQ(d.fieldOfView, 70.0f);  // the defaults are in range
}

}  // namespace
}  // namespace ow
