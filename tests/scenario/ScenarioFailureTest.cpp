// A missing reference, audio source or list entry ends the running call at that step, keeping
// what it already did; the next call runs as usual.
#include <gtest/gtest.h>

#include "support/ScenarioScene.h"

namespace ow {
namespace {

using Lines = std::vector<std::string>;

bool mentions(const std::string& line, const char* what) { return line.find(what) != std::string::npos; }

TEST(ScenarioFailure, WithoutTheExitStartupStopsBeforeTheFirstPreparationAndTheSeeding) {
  test::Harness h;
  test::ScenarioScene s(h);
  s.scenario->exit = nullptr;
  s.scenario->station_num = 5;
  s.scenario->abnormalNum = 7;
  h.rt->clockMillisecondOverride = 321;
  h.load();
  EXPECT_EQ(s.scenario->station_num, 0);
  EXPECT_EQ(s.scenario->abnormalNum, 100);
  EXPECT_TRUE(test::infoLines(h).empty());
  EXPECT_TRUE(s.audio->history.empty());
  EXPECT_EQ(s.sign1Mat->writes, 0u);
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_TRUE(mentions(h.errors()[0], "ScenarioManager") && mentions(h.errors()[0], "start-up"));
  Random unseeded;
  EXPECT_EQ(h.rt->random().range(0, 1 << 30), unseeded.range(0, 1 << 30));
  // The per-frame step still runs: with no ride under way it does nothing, without errors.
  h.frames(5);
  EXPECT_EQ(h.errors().size(), 1u);
}

TEST(ScenarioFailure, WithoutAnAudioSourceThePreparationStopsAfterShowingTheFigures) {
  test::Harness h;
  test::ScenarioScene s(h, {.audioSource = false});
  s.zombie->setActive(false);
  s.poorMan->setActive(false);
  h.load();
  EXPECT_TRUE(s.poorMan->activeSelf());
  EXPECT_TRUE(s.zombie->activeSelf());  // the reset that hides it again never ran
  EXPECT_TRUE(test::infoLines(h).empty());
  EXPECT_EQ(s.sign1Mat->writes, 0u);
  EXPECT_EQ(h.errors().size(), 1u);
}

TEST(ScenarioFailure, AShortPosterListEndsTheResetInsideThePosters) {
  test::Harness h;
  test::ScenarioScene s(h);
  s.scenario->horrorMat.items().resize(4);
  h.load();
  // The first four slots were set, the fifth texture loaded but its material missing.
  EXPECT_EQ(test::texturePath(*s.posterMats[3], "_EmissionMap"), "Image/T_Advertisement_Metro_04");
  EXPECT_EQ(test::texturePath(*s.posterMats[4], "_MainTex"), "");
  EXPECT_EQ(s.scenario->posterTexture(4)->path(), "Image/T_AdsLarge_01");
  EXPECT_TRUE(s.zombie->activeSelf());       // step 6 of the reset never came
  EXPECT_EQ(test::infoLines(h).size(), 1u);  // "result:" only
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_TRUE(mentions(h.errors()[0], "out of range"));
}

TEST(ScenarioFailure, WithFewerThanFourClipsTheRideIsNeverJudged) {
  test::Harness h;
  test::ScenarioScene s(h);
  s.scenario->arrAudio.items().resize(3);
  h.load();
  ASSERT_TRUE(h.errors().empty());  // start-up needs clip 0 only
  s.scenario->close_door = true;
  s.scenario->departure_metro1 = true;
  h.frames(2000);
  // Every frame moves the station, then stops at the ride sound.
  EXPECT_EQ(s.station->position(), Vec3(0, -1, -150));
  EXPECT_EQ(test::countOf(test::infoLines(h), "Determine"), 0);
  EXPECT_EQ(h.errors().size(), 2000u);
  EXPECT_FALSE(s.scenario->rideSoundStarted());
  EXPECT_FALSE(s.poorMan->activeSelf());
  EXPECT_TRUE(s.scenario->departure_metro1);
  EXPECT_TRUE(s.scenario->close_door);
}

TEST(ScenarioFailure, WithoutTheStationEachFrameHidesTheFiguresAndStops) {
  test::Harness h;
  test::ScenarioScene s(h);
  h.load();
  s.scenario->station = nullptr;
  s.scenario->departure_metro2 = true;
  h.frames(3);
  EXPECT_EQ(h.errors().size(), 3u);
  EXPECT_EQ(test::countOf(test::infoLines(h), "DEPARTURE_METRO2"), 3);
  EXPECT_FALSE(s.poorMan->activeSelf());
  EXPECT_EQ(s.audio->history.size(), 1u);  // the preparation at start-up; no ride sound
  // Once the station is back, the ride goes on from where it stood.
  s.scenario->station = s.station;
  h.frame();
  EXPECT_GT(s.station->position().z, -10.0f);
  EXPECT_EQ(h.errors().size(), 3u);
}

// A judgement that fails while showing the signs is not tried again on every frame: the counter
// moves once, and the ride ends on the next frame.
TEST(ScenarioFailure, AJudgementThatFailsAtTheSignsCountsOnceAndTheRideEnds) {
  test::Harness h;
  test::ScenarioScene s(h);
  s.scenario->station02Mat = nullptr;
  h.load();
  ASSERT_EQ(h.errors().size(), 1u);  // start-up ended at the signs of station 0
  s.scenario->close_door = true;
  s.scenario->departure_metro1 = true;
  h.frames(900);
  EXPECT_EQ(test::countOf(test::infoLines(h), "Determine"), 1);
  EXPECT_EQ(test::countOf(test::infoLines(h), "station num:1"), 0);  // the judgement ended before its line
  EXPECT_EQ(s.scenario->station_num, 1);
  EXPECT_FALSE(s.scenario->departure_metro1);
  EXPECT_EQ(s.station->position(), Vec3(0, -1, -10));
  EXPECT_EQ(h.errors().size(), 2u);
}

}  // namespace
}  // namespace ow
