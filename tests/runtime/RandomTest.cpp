// The runtime's generator: half-open ranges without bias, seeding, a fixed state before the
// first seeding, and queued values for tests and --rolls.
#include <gtest/gtest.h>

#include "runtime/Probe.h"

#include <array>
#include <climits>
#include <set>

#include "platform/scene/Fault.h"
#include "platform/scene/Random.h"

namespace ow {
namespace {

// Draws runs of values from generators and checks their limits, their spread and whether they can
// be repeated. The helper collects `n` results in the order drawn and takes the generator by
// reference, so each run moves the caller's generator on and a later run continues from there.
// Whole runs can then be compared between two generators or counted. The statistical tests use
// fixed seeds, so they give the same verdict every time.
std::vector<std::int32_t> draw(Random& r, int n, std::int32_t lo, std::int32_t hi) {
  std::vector<std::int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.range(lo, hi));
  return out;
}

struct BoundsCase {
  const char* name;
  // `lo` can be drawn, `hi` cannot.
  std::int32_t lo, hi;
  bool reachesBothEnds;  // small ranges: every draw of 2000 should see both ends
};

class RandomBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(RandomBounds, StayInTheHalfOpenRange) {
  const BoundsCase& tc = GetParam();
  Random r;
  r.seed(123);
  std::set<std::int32_t> seen;
  for (std::int32_t v : draw(r, 2000, tc.lo, tc.hi)) {
    // ASSERT stops at the first stray value instead of reporting up to 2000 of them.
    ASSERT_GE(v, tc.lo);
    ASSERT_LT(v, tc.hi);
    seen.insert(v);
  }
  if (tc.reachesBothEnds) {
    EXPECT_TRUE(seen.count(tc.lo));
    // The largest value that can be drawn. For "HighEnd" that is INT32_MAX - 1.
    EXPECT_TRUE(seen.count(tc.hi - 1));
  }
}

// "Single" has one possible value, which is both ends at once. In "Percent" a given end is missed
// by all 2000 draws with a chance of 0.99^2000, about 2 in 1000 million. The span of "Widest" is
// 2^32 - 1, which does not fit a signed 32-bit integer, and its ends are too rare to expect.
INSTANTIATE_TEST_SUITE_P(Cases, RandomBounds,
                         ::testing::Values(BoundsCase{"Single", 0, 1, true}, BoundsCase{"Coin", 0, 2, true},
                                           BoundsCase{"AnomalyKinds", 0, 12, true},
                                           BoundsCase{"Negative", -5, 5, true},
                                           BoundsCase{"Percent", 0, 100, true},
                                           BoundsCase{"Widest", INT32_MIN, INT32_MAX, false},
                                           BoundsCase{"HighEnd", INT32_MAX - 3, INT32_MAX, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Random, AnEmptyOrInvertedRangeGivesItsLowerBound) {
  Random r;
  EXPECT_EQ(r.range(7, 7), 7);
  EXPECT_EQ(r.range(10, 3), 10);
}

// A span of three quarters of 2^32: taking the raw value modulo the span would make the lowest
// third of the range come out half the time instead of a third of it.
TEST(Random, NoModuloBiasOnAWideRange) {
  Random r;
  r.seed(99);
  const std::int32_t lo = INT32_MIN;
  // Added in 64 bits because 3 * 2^30 overflows 32; the result is 2^30, which fits again.
  const std::int32_t hi = static_cast<std::int32_t>(static_cast<std::int64_t>(INT32_MIN) + 3 * (1ll << 30));
  const int n = 30000;
  int lowThird = 0;
  for (std::int32_t v : draw(r, n, lo, hi))
    if (static_cast<std::int64_t>(v) - lo < (1ll << 30)) ++lowThird;
  // The standard deviation of this share is about 0.003, so 0.02 leaves ample room for chance
  // while a biased share of 0.5 fails clearly.
  EXPECT_NEAR(static_cast<double>(lowThird) / n, 1.0 / 3, 0.02);
}

TEST(Random, SmallRangesAreUniform) {
  Random r;
  r.seed(5);
  const int n = 120000;
  std::array<int, 12> count{};
  for (std::int32_t v : draw(r, n, 0, 12)) ++count[static_cast<std::size_t>(v)];
  double chi2 = 0, expected = n / 12.0;
  // With 10000 expected per value, a count of 10100 adds 100 * 100 / 10000 = 1.
  for (int c : count) chi2 += (c - expected) * (c - expected) / expected;
  EXPECT_LT(chi2, 50.0) << "11 degrees of freedom; 50 is far beyond any fair spread";
}

TEST(Random, SeedingRepeatsASequenceAndStartsFromAFixedState) {
  Random a, b, c;
  EXPECT_EQ(draw(a, 50, 0, 1000), draw(b, 50, 0, 1000)) << "fixed state before the first seeding";
  // Both have already drawn 50 values, so seeding must replace the state and not mix into it.
  a.seed(42);
  b.seed(42);
  c.seed(43);
  auto sa = draw(a, 50, 0, 1000);
  EXPECT_EQ(sa, draw(b, 50, 0, 1000));
  EXPECT_NE(sa, draw(c, 50, 0, 1000));
  a.seed(42);
  EXPECT_EQ(draw(a, 50, 0, 1000), sa) << "seeding again starts the sequence again";
}

TEST(Random, QueuedValuesComeOutFirstAndLeaveTheSequenceAlone) {
  Random plain, queued;
  plain.seed(8);
  queued.seed(8);
  queued.queue(1);
  queued.queue(0);
  queued.queue(11);
  EXPECT_EQ(queued.queued(), 3u);
  EXPECT_EQ(queued.range(0, 2), 1);
  EXPECT_EQ(queued.range(0, 100), 0);
  EXPECT_EQ(queued.range(0, 12), 11);
  // Had the three queued answers also used up generator steps, this run would be shifted by three
  // against `plain`.
  EXPECT_EQ(draw(queued, 20, 0, 100), draw(plain, 20, 0, 100));
  queued.queue(3);
  queued.clearQueue();
  // The dropped 3 must not come out, and both generators now stand at their 21st drawn value.
  EXPECT_EQ(queued.range(0, 100), plain.range(0, 100));
}

// A queued value must be one the call could have drawn: a draw asked for the wrong limits (the
// kind from 0 to 10 where it should be 0 to 11) fails where a test queues the value it misses.
TEST(Random, AQueuedValueOutsideTheLimitsAskedIsAFault) {
  struct Case {
    std::int32_t value, min, max;
    bool drawable;
  } cases[] = {{0, 0, 12, true},   {11, 0, 12, true},  {12, 0, 12, false}, {-1, 0, 12, false},
               {5, 5, 5, true},    {6, 5, 5, false},   {99, 0, 100, true}, {100, 0, 100, false},
               {-3, -3, -2, true}, {-2, -3, -2, false}};
  for (const Case& c : cases) {
    Random r;
    r.queue(c.value);
    if (c.drawable) {
      EXPECT_EQ(r.range(c.min, c.max), c.value) << c.value << " in [" << c.min << ", " << c.max << ")";
    } else {
      EXPECT_THROW(r.range(c.min, c.max), QueuedValueOutOfRange)
          << c.value << " in [" << c.min << ", " << c.max << ")";
    }
    EXPECT_EQ(r.queued(), 0u) << "the value is used up either way";
  }
}

}  // namespace
}  // namespace ow
