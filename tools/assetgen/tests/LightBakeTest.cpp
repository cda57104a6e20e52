// The baked light: the description read or refused by line, and the volume holding pools of
// lamp light, shadows behind boxes and darker corners, each group in its own channel.
#include <gtest/gtest.h>

#include <string>

#include "LightBake.h"

namespace assetgen::test {
namespace {

TEST(LightDescription, ReadsEveryItemAndNamesTheLineOfAFault) {
  const LightScene s = parseLightScene(
      "# a room\n"
      "volume 0 0 0 4 2 6 8 4 12\n"
      "lamp 1 2 1.8 3 1.5 5 0.6  # over the middle\n"
      "\n"
      "box 0 -0.5 0 4 0 6\n");
  EXPECT_EQ(s.cells, (std::array<int, 3>{8, 4, 12}));
  ASSERT_EQ(s.lamps.size(), 1u);
  EXPECT_EQ(s.lamps[0].group, 1);
  EXPECT_DOUBLE_EQ(s.lamps[0].width, 0.6);
  ASSERT_EQ(s.boxes.size(), 1u);
  EXPECT_DOUBLE_EQ(s.boxes[0].hi[2], 6);

  struct Case {
    const char* text;
    const char* mention;
  };
  const Case cases[] = {
      {"lamp 0 1 1 1 1 5 0\n", "no volume"},
      {"volume 0 0 0 1 1 1 2 2 2\nlamp 3 1 1 1 1 5 0\n", "line 2"},
      {"volume 0 0 0 1 1 1 2 2 2\nbox 0 0 0 1 1\n", "6 numbers"},
      {"volume 0 0 0 1 1 1 2 2 x\n", "not a number"},
      {"volume 0 0 0 1 0 1 2 2 2\n", "positive size"},
      {"volume 0 0 0 1 1 1 2 2.5 2\n", "whole cells"},
      {"volume 0 0 0 1 1 1 2 2 2\nlight 1 2 3\n", "unknown item"},
      {"volume 0 0 0 1 1 1 2 2 2\nlamp 0 1 1 1 1 -5 0\n", "range"},
  };
  for (const Case& c : cases) {
    try {
      parseLightScene(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
    }
  }
}

// A room 8 m by 8 m, floor at y 0, a lamp of group 2 at 3 m over (2, 2) and a tall pillar
// between it and the far side; cells of 0.5 m with the floor's top on a layer of centres (the
// second; the first lies inside the floor).
class BakedRoom : public ::testing::Test {
 protected:
  BakedRoom()
      : volume(bakeLightVolume(parseLightScene("volume 0 -0.75 0 8 4.5 8 16 9 16\n"
                                               "lamp 2 2 3 2 1.2 9 0.6\n"
                                               "box 0 -1.2 0 8 0 8\n"
                                               "box 3.5 0 1.5 4.5 3 2.5\n"
                                               "box 7.5 0 0 8 4 8\n"))) {}
  // The cell at a place on the floor.
  const Color& floorAt(double x, double z) const {
    const int cx = static_cast<int>(x / 0.5), cz = static_cast<int>(z / 0.5);
    return volume.at(16 * 1 + cx, volume.height() - 1 - cz);  // layer 1 holds y 0
  }
  Canvas volume;
};

TEST_F(BakedRoom, LampLightPoolsUnderItAndThePillarCastsAShadow) {
  EXPECT_EQ(volume.width(), 9 * 16);
  EXPECT_EQ(volume.height(), 16);
  const Color& under = floorAt(2.25, 2.25);
  const Color& aside = floorAt(2.25, 6.25);   // as far off, nothing in the way
  const Color& behind = floorAt(6.25, 2.25);  // as far off, behind the pillar
  EXPECT_EQ(under.r, 0);
  EXPECT_EQ(under.g, 0);
  EXPECT_GT(under.b, aside.b * 1.3);
  EXPECT_GT(aside.b, behind.b * 2);
}

TEST_F(BakedRoom, CornersAreLessOpenThanTheMiddleOfTheFloor) {
  const double middle = floorAt(2.25, 5.25).a;
  EXPECT_NEAR(middle, 1.0, 0.05);
  EXPECT_LT(floorAt(7.25, 5.25).a, middle * 0.85);  // at the wall
  EXPECT_LT(floorAt(3.25, 2.25).a, middle * 0.85);  // at the foot of the pillar
}

TEST_F(BakedRoom, ACellInsideASolidTakesTheLightOfItsNearestFace) {
  // Layer 0 lies inside the floor slab; its cells stand for the floor's top just above.
  const int cx = 4, cz = 4;
  const Color& in = volume.at(cx, volume.height() - 1 - cz);
  const Color& top = volume.at(16 + cx, volume.height() - 1 - cz);
  EXPECT_NEAR(in.b, top.b, 0.05);
}

}  // namespace
}  // namespace assetgen::test
