// The trigonometry that turns the player and the bot, and that Bullet calls on ARM64 and in the
// browser: the same bits on x86-64 and ARM64 (this suite runs on both), and those of x86-64's C
// library, which the recorded runs were made with. The first cases of the inverse functions are
// arguments where ARM64's C library comes out a last bit apart (the headings are from a perfect
// run); the first ones of the sine and cosine lie close to a multiple of pi/2, where x86-64's
// library reduces the argument with one rounding.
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

TEST(SteadyMath, SinCosTanAndAtanGiveTheSameBitsOnEveryMachine) {
  struct Case {
    float x;
    std::uint32_t sin, cos, tan, atan;
  };
  const Case cases[] = {
      {0.0f, 0x00000000, 0x3f800000, 0x00000000, 0x00000000},
      {1e-5f, 0x3727c5ac, 0x3f800000, 0x3727c5ac, 0x3727c5ac},  // below the polynomials
      {0.5f, 0x3ef57744, 0x3f60a940, 0x3f0bda7b, 0x3eed6338},   // within pi/4
      {-0.7f, 0xbf24eb73, 0x3f43ccb3, 0xbf57a036, 0xbf1c5889},
      {1.0f, 0x3f576aa4, 0x3f0a5140, 0x3fc75923, 0x3f490fdb},  // reduced by a multiple of pi/2
      {2.0f, 0x3f68c7b7, 0xbed51133, 0xc00bd7b1, 0x3f8db70d},
      {-3.0f, 0xbe1081c3, 0xbf7d7026, 0x3e11f7b9, 0xbf9fe0bb},
      {10.0f, 0xbf0b44f8, 0xbf56cd64, 0x3f25fafa, 0x3fbc4de9},
      {119.0f, 0xbebe28ae, 0x3f6db04c, 0xbecccf00, 0x3fc7fc80},
      {121.0f, 0x3f7fb25b, 0xbd47537e, 0xc1a432fa, 0x3fc8010d},  // reduced in fixed point
      {-1000.5f, 0xbf7eca46, 0x3dc6dffc, 0xc123fcf9, 0xbfc8ef1a},
      {1e6f, 0xbeb33259, 0x3f6fcefd, 0xbebf4bb4, 0x3fc90fd2},
      {3e38f, 0x3f5ff9c4, 0xbef7f57c, 0xbfe73d2d, 0x3fc90fdb},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(steadySin(c.x)), c.sin) << c.x;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(steadyCos(c.x)), c.cos) << c.x;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(steadyTan(c.x)), c.tan) << c.x;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(steadyAtan(c.x)), c.atan) << c.x;
  }
  const std::uint32_t nearQuadrants[][3] = {
      // x, sin or cos(x) (sin for the first three)
      {0x4255b0a9, 0xbc7d08a9, 1}, {0x42a35c07, 0xbadaa3b4, 1}, {0x42cf5854, 0x382ee64e, 1},
      {0x42d8d23e, 0xbcd25ea8, 0}, {0x418a3adb, 0xb7b4f770, 0}, {0x4280ce28, 0x34fdd672, 0},
  };
  for (const auto& q : nearQuadrants) {
    const float x = fromBits(q[0]);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(q[2] ? steadySin(x) : steadyCos(x)), q[1]) << x;
  }
  const float tangents[][2] = {{0.6f, fromBits(0x3f2f2398)},  // from pi/4 less |x|
                               {0.78f, fromBits(0x3f7d403e)},
                               {1.5707963f, fromBits(0x4b4a1bd9)},  // beside the poles
                               {-1.5707964f, fromBits(0x4bae8a4b)}};
  for (const auto& t : tangents) EXPECT_EQ(steadyTan(t[0]), t[1]) << t[0];
  for (float x : {INFINITY, -INFINITY, NAN}) {
    EXPECT_TRUE(std::isnan(steadySin(x)));
    EXPECT_TRUE(std::isnan(steadyCos(x)));
    EXPECT_TRUE(std::isnan(steadyTan(x)));
  }
}

TEST(SteadyMath, HypotKeepsItsRangeAndItsInfinities) {
  const float cases[][3] = {
      {3.0f, 4.0f, 5.0f},
      {-5.0f, 12.0f, 13.0f},
      {1e30f, 1e30f, fromBits(0x718ecc90)},  // its square would overflow a float
      {1e-30f, 1e-30f, fromBits(0x0de57822)},
      {0.0f, -0.0f, 0.0f},
      {INFINITY, NAN, INFINITY},
      {NAN, -INFINITY, INFINITY},
  };
  for (const auto& c : cases) EXPECT_EQ(steadyHypot(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
  EXPECT_TRUE(std::isnan(steadyHypot(NAN, 1.0f)));
}

}  // namespace
}  // namespace ow
