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
    for (float size :
         {settingField("touchControlSize").lowest, 1.0f, settingField("touchControlSize").highest}) {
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

// On the screens of phones held sideways, with what their notches and corners take, every control
// lies whole inside the safe area, in pixels: the stick at its full radius, the pause button, and
// the areas a finger lands in. Nothing shrinks below a thumb's size for it.
struct Phone {
  const char* name;
  float width, height;
  SafeInsets safe;
};

void PrintTo(const Phone& p, std::ostream* os) { *os << p.name; }

class TouchLayoutOnPhones : public ::testing::TestWithParam<Phone> {};

TEST_P(TouchLayoutOnPhones, EveryControlLiesInsideTheSafeArea) {
  const Phone& p = GetParam();
  const float aspect = p.width / p.height;
  for (float size :
       {settingField("touchControlSize").lowest, 1.0f, settingField("touchControlSize").highest}) {
    SCOPED_TRACE(::testing::Message() << "size " << size);
    const TouchLayout t = touchLayout(aspect, size, p.safe);
    // The safe area in pixels (an edge loses at most its share), less half a pixel for rounding.
    const SafeInsets safe = p.safe.clamped();
    const float x0 = safe.left * p.width - 0.5f, x1 = (1 - safe.right) * p.width + 0.5f;
    const float y0 = safe.top * p.height - 0.5f, y1 = (1 - safe.bottom) * p.height + 0.5f;
    auto inside = [&](const ScreenRect& r, const char* what) {
      EXPECT_GE(r.x * p.width, x0) << what;
      EXPECT_LE((r.x + r.w) * p.width, x1) << what;
      EXPECT_GE(r.y * p.height, y0) << what;
      EXPECT_LE((r.y + r.h) * p.height, y1) << what;
    };
    inside(t.safeArea, "the safe area");
    inside(t.pauseButton, "the pause button");
    inside(t.runButton, "the run button");
    inside(t.moveArea, "the move area");
    inside(t.lookArea, "the look area");
    const float r = t.stickRadius * p.height, cx = t.stickX * p.width, cy = t.stickY * p.height;
    inside({(cx - r) / p.width, (cy - r) / p.height, 2 * r / p.width, 2 * r / p.height}, "the stick");
    // Each control still does its job where it is drawn, at a thumb's size.
    EXPECT_EQ(t.zoneAt(t.stickX, t.stickY), Zone::Move);
    EXPECT_EQ(t.zoneAt(t.pauseButton.x + t.pauseButton.w / 2, t.pauseButton.y + t.pauseButton.h / 2),
              Zone::Pause);
    EXPECT_EQ(t.zoneAt(t.runButton.x + t.runButton.w / 2, t.runButton.y + t.runButton.h / 2), Zone::Run);
    EXPECT_GE(r, 0.06f * p.height);
    EXPECT_GE(t.pauseButton.h * p.height, 0.06f * p.height);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Phones, TouchLayoutOnPhones,
    ::testing::Values(
        Phone{"Wide2400x1080", 2400, 1080, {}}, Phone{"Small1600x720", 1600, 720, {}},
        Phone{"Tall2960x1440", 2960, 1440, {}},
        // A camera cut-out on the left or the right short edge.
        Phone{"NotchLeft2400x1080", 2400, 1080, SafeInsets::ofRect(2400, 1080, 110, 0, 2290, 1080)},
        Phone{"NotchRight2340x1080", 2340, 1080, SafeInsets::ofRect(2340, 1080, 0, 0, 2240, 1080)},
        // Rounded corners, as a margin all round.
        Phone{"Corners2960x1440", 2960, 1440, SafeInsets::margin(0.05f, 2960.0f / 1440)},
        Phone{
            "NotchAndCorners1600x720", 1600, 720,
            SafeInsets::ofRect(1600, 720, 64, 0, 1536, 720).widest(SafeInsets::margin(0.04f, 1600.0f / 720))},
        Phone{"Ultrawide2520x1080", 2520, 1080, SafeInsets{0.04f, 0, 0.04f, 0.03f}},
        Phone{"Foldable2208x1768", 2208, 1768, SafeInsets::margin(0.03f, 2208.0f / 1768)},
        // The most each edge may lose.
        Phone{"Everything1920x1080", 1920, 1080, SafeInsets{1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeInsets, AreFoundFromSafeRectanglesAndMarginsAndKeptInRange) {
  const SafeInsets notch = SafeInsets::ofRect(2000, 1000, 100, 0, 1850, 1000);
  EXPECT_FLOAT_EQ(notch.left, 0.05f);
  EXPECT_FLOAT_EQ(notch.right, 0.025f);
  EXPECT_EQ(notch.top, 0.0f);
  EXPECT_EQ(notch.bottom, 0.0f);
  // A margin is the same number of pixels at every edge.
  const SafeInsets m = SafeInsets::margin(0.05f, 2.0f);
  EXPECT_FLOAT_EQ(m.left * 2000, m.top * 1000);
  EXPECT_FLOAT_EQ(m.right, m.left);
  const SafeInsets both = notch.widest(m);
  EXPECT_FLOAT_EQ(both.left, 0.05f);
  EXPECT_FLOAT_EQ(both.right, m.right);
  EXPECT_FLOAT_EQ(both.top, m.top);
  // A rectangle past the screen, nonsense, or no screen at all lose nothing; too much is capped.
  EXPECT_EQ(SafeInsets::ofRect(2000, 1000, -10, -10, 2100, 1100), SafeInsets{});
  EXPECT_EQ(SafeInsets::ofRect(0, 0, 0, 0, 0, 0), SafeInsets{});
  EXPECT_EQ((SafeInsets{NAN, -1, INFINITY, 0.1f}.clamped()), (SafeInsets{0, 0, 0, 0.1f}));
  EXPECT_EQ(SafeInsets::margin(5, 2).top, SafeInsets::kMost);
  // With nothing lost, the layout is the whole screen's.
  const TouchLayout plain = touchLayout(16.0f / 9.0f), none = touchLayout(16.0f / 9.0f, 1.0f, SafeInsets{});
  EXPECT_EQ(plain.stickX, none.stickX);
  EXPECT_EQ(plain.safeArea.w, 1.0f);
  EXPECT_EQ(plain.safeArea.h, 1.0f);
}

// A value comes into its setting's range where it enters; one that is not a number takes the
// default, and the defaults are in range.
TEST(Settings, EnteringBringsEveryValueIntoItsRange) {
  struct Case {
    const char* key;
    double value;
    float expected;
  } cases[] = {
      {"lookSensitivity", 100, 5.0f}, {"fieldOfView", 10, 50.0f},        {"masterVolume", NAN, 1.0f},
      {"touchControlSize", -1, 0.6f}, {"screenEdgeMargin", 1, 0.08f},    {"renderScale", 0.2, 0.5f},
      {"fieldOfView", 1e308, 100.0f}, {"masterVolume", -INFINITY, 0.0f}, {"lookSensitivity", 2.5, 2.5f},
  };
  for (const Case& c : cases) {
    Settings s;
    const SettingField& field = settingField(c.key);
    enter(s, field, c.value);
    EXPECT_EQ(s.*field.number, c.expected) << c.key << " " << c.value;
  }
  Settings s;
  enterSwitch(s, settingField("invertLook"), true);
  EXPECT_TRUE(s.invertLook);
  EXPECT_FALSE(s.renderScaleChosen);
  enter(s, settingField("renderScale"), 0.75);
  EXPECT_TRUE(s.renderScaleChosen) << "a render scale that enters is the player's";
  const Settings defaults;
  for (const SettingField& field : settingFields())
    if (field.kind == SettingKind::Number) {
      EXPECT_GE(defaults.*field.number, field.lowest) << field.key;
      EXPECT_LE(defaults.*field.number, field.highest) << field.key;
    }
}

}  // namespace
}  // namespace ow
