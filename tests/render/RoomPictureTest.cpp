// Pictures of the test room, judged by measured properties rather than pixel goldens.
#include <gtest/gtest.h>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Widgets.h"
#include "render/RenderFixture.h"

namespace ow::test {
namespace {

constexpr int kW = 320, kH = 180;

TEST_F(RenderTest, RoomIsNeitherBlackNorWashedOut) {
  ASSERT_TRUE(loadRoom());
  Picture p = shoot(kW, kH);
  keep(p, "room");
  double mean = meanColour(p).luminance();
  EXPECT_GT(mean, 18.0) << "the lit room is too dark to read";
  EXPECT_LT(mean, 140.0) << "the room is not dim";
  EXPECT_GT(luminanceSpread(p), 12.0) << "the picture is flat";
  EXPECT_LT(shareAbove(p, 250), 0.05) << "too much of the picture is burnt out";
  EXPECT_TRUE(renderer_->stats().cameraFound);
  EXPECT_EQ(renderer_->stats().lights, 2);
}

}  // namespace
}  // namespace ow::test
