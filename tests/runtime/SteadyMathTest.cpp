// The inverse trigonometry that turns the player and the bot, and that Bullet calls on ARM64:
// the same bits on x86-64 and ARM64 (this suite runs on both), and those of x86-64's C library,
// which the recorded runs were made with. The first cases of each are arguments where ARM64's C
// library comes out a last bit apart (the headings are from a perfect run).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/scene/SteadyMath.h"

namespace ow {
namespace {

float fromBits(std::uint32_t u) { return std::bit_cast<float>(u); }

TEST(SteadyMath, Atan2GivesTheSameBitsOnEveryMachine) {
  const float inf = INFINITY;
  struct Case {
    float y, x;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {fromBits(0x3e9b8c24), fromBits(0x3f73e66c), 0x3e9e0b9d},  // headings
      {fromBits(0xbfbf162e), fromBits(0x40844780), 0xbeb1712b},
      {fromBits(0xbdd55e2a), fromBits(0x3f7e9b5c), 0xbdd5c176},
      {fromBits(0x3d14a977), fromBits(0xbc279adf), 0x3fec3a2a},
      {fromBits(0xbf7c9b77), fromBits(0x3e2628e0), 0xbfb43322},
      {fromBits(0xc07ecb51), fromBits(0x412f9a38), 0xbeb22aab},
      {0.3f, 1.0f, 0x3e9539d4},  // each range the tangent is brought into
      {0.5f, 0.9f, 0x3f01d135},
      {1.0f, 1.0f, 0x3f490fdb},
      {1.3f, 1.0f, 0x3f6a440a},
      {2.0f, 1.0f, 0x3f8db70d},
      {5.0f, 1.0f, 0x3fafcb99},
      {1.0f, -2.0f, 0x402b6374},  // behind: the other half turns
      {-1.0f, -2.0f, 0xc02b6374},
      {3e30f, 1e-10f, 0x3fc90fdb},  // ratios past any tangent
      {1e-10f, -3e30f, 0x40490fdb},
      {0.0f, -1.0f, 0x40490fdb},  // zeros keep their signs
      {-0.0f, -1.0f, 0xc0490fdb},
      {0.0f, 1.0f, 0x00000000},
      {-0.0f, 1.0f, 0x80000000},
      {1.0f, 0.0f, 0x3fc90fdb},
      {-1.0f, 0.0f, 0xbfc90fdb},
      {inf, inf, 0x3f490fdb},
      {-inf, -inf, 0xc016cbe4},
      {1.0f, inf, 0x00000000},
      {1.0f, -inf, 0x40490fdb},
      {-inf, 2.0f, 0xbfc90fdb},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(steadyAtan2(c.y, c.x)), c.bits) << c.y << ", " << c.x;
  }
  EXPECT_TRUE(std::isnan(steadyAtan2(NAN, 1.0f)));
  EXPECT_TRUE(std::isnan(steadyAtan2(1.0f, NAN)));
}

TEST(SteadyMath, AsinGivesTheSameBitsOnEveryMachine) {
  struct Case {
    float x;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {0.0f, 0x00000000},  {1e-9f, 0x3089705f}, {0.2f, 0x3e4e30c6},  {-0.45f, 0xbeeefbdd}, {0.6f, 0x3f24bc7e},
      {-0.8f, 0xbf6d6338}, {0.97f, 0x3fa9a12a}, {0.99f, 0x3fb6f1e4}, {-1.0f, 0xbfc90fdb},  {1.0f, 0x3fc90fdb},
  };
  for (const Case& c : cases) EXPECT_EQ(std::bit_cast<std::uint32_t>(steadyAsin(c.x)), c.bits) << c.x;
  EXPECT_TRUE(std::isnan(steadyAsin(1.5f)));
  EXPECT_TRUE(std::isnan(steadyAsin(NAN)));
}

TEST(SteadyMath, AcosGivesTheSameBitsOnEveryMachine) {
  struct Case {
    float x;
    std::uint32_t bits;
  };
  const Case cases[] = {
      {fromBits(0x3f000f28), 0x3f8601d2},
      {fromBits(0x3f00239e), 0x3f85f600},
      {0.0f, 0x3fc90fdb},
      {1e-9f, 0x3fc90fdb},
      {0.2f, 0x3faf49c2},
      {-0.45f, 0x40026769},
      {0.6f, 0x3f6d6338},
      {-0.8f, 0x401fe0bc},
      {0.99f, 0x3e10efb5},
      {-0.999f, 0x40463315},
      {-1.0f, 0x40490fdb},
      {1.0f, 0x00000000},
  };
  for (const Case& c : cases) EXPECT_EQ(std::bit_cast<std::uint32_t>(steadyAcos(c.x)), c.bits) << c.x;
  EXPECT_TRUE(std::isnan(steadyAcos(-1.5f)));
}

}  // namespace
}  // namespace ow
