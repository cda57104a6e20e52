// Pictures of the game, measured rather than compared with stored images: the headless game
// renders offscreen with forced rolls and a fixed camera, as the gallery does.
#include "screens/Shots.h"

namespace {

using namespace ow::test;

const char* kOverview = "10,1.1,58,0,0";
const char* kPosters = "7.2,1.3,86.5,90,0";

TEST(Screenshot, TheFirstStationIsNeitherBlackNorWashedOut) {
  Picture p = shoot(firstStation(), kOverview);
  ASSERT_EQ(p.w, 320);
  EXPECT_GT(p.luminance(), 0.08f);
  EXPECT_LT(p.luminance(), 0.75f);
  EXPECT_GT(p.spread(), 0.04f) << "a flat picture";
}

TEST(Screenshot, LightsOutIsClearlyDarkerAndRedLightIsRed) {
  Picture normal = shoot(firstStation(), kOverview);
  Picture dark = shoot(stationOne(0), kOverview);
  Picture red = shoot(stationOne(4), kOverview);
  ASSERT_GT(normal.w, 0);
  EXPECT_LT(dark.luminance(), 0.6f * normal.luminance());
  EXPECT_GT(red.mean(0), 1.5f * red.mean(1));
  EXPECT_GT(red.mean(0), 1.5f * red.mean(2));
  EXPECT_LT(normal.mean(0), 1.2f * normal.mean(1)) << "the normal station is not red to begin with";
}

TEST(Screenshot, HorrorPostersChangeThePosterRegions) {
  Picture normal = shoot(firstStation(), kPosters);
  Picture horror = shoot(stationOne(5), kPosters);
  ASSERT_GT(normal.w, 0);
  // The two posters in view: redder and darker than the normal ones.
  for (auto [x0, x1] : {std::pair{0.0f, 0.3f}, std::pair{0.7f, 1.0f}}) {
    float before = normal.mean(1, x0, 0.3f, x1, 0.8f), after = horror.mean(1, x0, 0.3f, x1, 0.8f);
    EXPECT_LT(after, 0.8f * before) << "poster region " << x0;
  }
  // The wall between them stays as it was.
  EXPECT_NEAR(horror.mean(1, 0.4f, 0.3f, 0.6f, 0.8f), normal.mean(1, 0.4f, 0.3f, 0.6f, 0.8f), 0.03f);
}

TEST(Screenshot, ARideLooksOutOnATunnelWithLampsPassing) {
  // Seated in train 1, which leaves the first station about 10 s in; from 16 s on the station
  // is far down the track and the far window looks onto whatever is beside the train.
  float dimmest = 1, brightest = 0;
  for (int seconds : {16, 18, 20, 22}) {
    Picture p = shoot("--autoplay train1 --seed 1 --seconds " + std::to_string(seconds), "0.6,1.2,75,-70,0");
    ASSERT_GT(p.w, 0);
    dimmest = std::min(dimmest, p.luminance(0.2f, 0.32f, 0.72f, 0.76f));  // the window
    brightest = std::max(brightest, p.brightest(0.2f, 0.32f, 0.72f, 0.76f));
  }
  EXPECT_GT(dimmest, 0.06f) << "a black void out of the window";
  EXPECT_GT(brightest, 0.8f) << "no lamp went past the window";
}

TEST(Screenshot, TheEndOfAPerfectRunShowsTheExitPanelOverTheFade) {
  Picture end = shoot("--autoplay perfect --until-exit --seed 7", "");
  ASSERT_GT(end.w, 0);
  EXPECT_LT(end.luminance(), 0.08f) << "the exit fade covers the station";
  // The panel's lines of text (the summary and the review) light up the middle of the black
  // screen; its sides stay dark.
  EXPECT_GT(end.mean(1, 0.25f, 0.3f, 0.75f, 0.7f), 2 * end.mean(1, 0, 0, 0.08f, 1) + 0.005f);
}

}  // namespace
