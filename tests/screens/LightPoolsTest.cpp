// The normal station's light has pools and darks: from places along the platform, at eye
// height, the brightness of a frame spreads widely (lamp pools beside dark corners and far
// ends) rather than lying evenly over it. Prints each view's figures and the medians.
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "screens/Shots.h"

namespace {

using namespace ow::test;

// x,y,z,yaw,pitch at eye height (y 1.1): the length of the platform, both halves of its
// width, looking along it and across it at the trains.
const char* const kAlongThePlatform[] = {
    "6,1.1,58,10,0",   "14,1.1,59,-15,0",  "4,1.1,64,0,0",   "16.5,1.1,64,180,0",  "7,1.1,70,90,0",
    "13,1.1,72,-90,0", "3.5,1.1,75,170,0", "12,1.1,76,0,0",  "6,1.1,84,30,0",      "15,1.1,84,200,0",
    "4,1.1,90,-20,0",  "18,1.1,94,0,0",    "8,1.1,97,180,0", "13,1.1,98.5,-135,0", "10,1.1,62,0,-6",
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

TEST(LightPools, TheNormalStationHasPoolsOfLightAndRealDark) {
  std::vector<std::future<Picture>> shots;
  for (const char* camera : kAlongThePlatform)
    shots.push_back(std::async(std::launch::async, [camera] { return shoot(firstStation(), camera); }));
  std::vector<double> spreads, ratios;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    Picture p = shots[i].get();
    ASSERT_GT(p.w, 0);
    const double spread = p.spread(), ratio = p.percentile(0.95f) / std::max(p.percentile(0.05f), 1.0f / 255);
    std::printf("view %s: spread %.3f, p95/p5 %.1f, mean %.3f\n", kAlongThePlatform[i], spread, ratio,
                p.luminance());
    spreads.push_back(spread);
    ratios.push_back(ratio);
  }
  const double spread = median(spreads), ratio = median(ratios);
  std::printf("median spread of luminance %.3f, median p95/p5 %.1f\n", spread, ratio);
  EXPECT_GE(spread, 0.11) << "the light lies too evenly";
  EXPECT_GE(ratio, 7.0) << "no real dark beside the pools";
}

}  // namespace
