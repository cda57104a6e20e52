// A whole ride with the real scenario and both trains, driven by the physics step's contact
// reports at 50 steps and 60 frames a second: boarding, doors shut, departure, the station's
// travel, the arrival and the next station with the doors open again.
#include <gtest/gtest.h>

#include <string>

#include "metro/MetroScene.h"
#include "support/ScenarioScene.h"

namespace ow {
namespace {

using test::MetroScene;
using test::Train;

constexpr float kFrame = MetroScene::kFrame;
constexpr float kY0 = MetroScene::kCameraHeight;

bool doorsOpen(const Train& t) {
  return t.rightDoor->localPosition().z < -0.06f && t.leftDoor->localPosition().z > 0.06f;
}
bool doorsShut(const Train& t) {
  return t.rightDoor->localPosition() == Vec3(0, 0, 0) && t.leftDoor->localPosition() == Vec3(0, 0, 0);
}

TEST(MetroRide, AWholeRideGoesFromBoardingToTheNextStationWithTheDoorsOpenAgain) {
  for (int which : {1, 2}) {
    SCOPED_TRACE(which);
    test::Harness h;
    h.rt->clockMillisecondOverride = 7;
    test::ScenarioScene station(h);
    MetroScene s(h, {.scenario = station.scenario});
    s.load();
    ScenarioManager& scenario = *station.scenario;
    Train& t = which == 1 ? s.train1 : s.train2;
    bool& departure = which == 1 ? scenario.departure_metro1 : scenario.departure_metro2;
    ASSERT_TRUE(h.errors().empty()) << h.errors().front();
    ASSERT_EQ(scenario.station_num, 0);

    h.frames(60, kFrame);
    EXPECT_TRUE(doorsOpen(s.train1));
    EXPECT_TRUE(doorsOpen(s.train2));

    // Boarding: the doors close on the 301st continue report of the player's contact.
    const std::uint64_t touchedAt = h.physics->steps();
    s.touch(t);
    for (int f = 0; f < 1000 && !scenario.close_door; ++f) h.frame(kFrame);
    ASSERT_TRUE(scenario.close_door);
    EXPECT_EQ(h.physics->steps() - touchedAt, 302u) << "begin, then 301 continues";
    EXPECT_EQ(MetroScene::doorSounds(t), 1u);
    EXPECT_EQ(s.player->parent(), t.base);

    // The departure, 3 s later.
    const double closedAt = h.rt->time().gameTime;
    for (int f = 0; f < 600 && !departure; ++f) h.frame(kFrame);
    ASSERT_TRUE(departure);
    EXPECT_NEAR(h.rt->time().gameTime - closedAt, 3.0, 1e-4);
    EXPECT_TRUE(doorsShut(s.train1));
    EXPECT_TRUE(doorsShut(s.train2));

    // The ride: the station slides away and back, the doors stay shut, the camera shakes.
    const float stationStart = station.station->position().z;
    bool stationMoved = false, alwaysShut = true, neverBelow = true, shook = false;
    int frames = 0;
    for (; frames < 60 * 40 && departure; ++frames) {
      h.frame(kFrame);
      if (!departure) break;
      stationMoved = stationMoved || station.station->position().z != stationStart;
      alwaysShut = alwaysShut && doorsShut(s.train1) && doorsShut(s.train2);
      neverBelow = neverBelow && s.camera->localPosition().y >= kY0;
      shook = shook || s.camera->localPosition().y > kY0;
    }
    ASSERT_FALSE(departure) << "no arrival after " << frames << " frames";
    EXPECT_GT(frames, 60 * 20) << "out to the end of the track and back";
    EXPECT_TRUE(stationMoved);
    EXPECT_TRUE(alwaysShut);
    EXPECT_TRUE(neverBelow);
    EXPECT_TRUE(shook);

    // The arrival: the next station is prepared and the doors open again.
    EXPECT_FALSE(scenario.close_door);
    EXPECT_FALSE(scenario.departure_metro1 || scenario.departure_metro2);
    EXPECT_EQ(scenario.station_num, 1);
    EXPECT_EQ(station.station->position(), Vec3(0, -1, -10));
    const std::vector<std::string> lines = test::infoLines(h);
    EXPECT_EQ(test::countOf(lines, "station num:1"), 1);
    long preparations = 0;
    for (const std::string& l : lines) preparations += l.rfind("result:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(preparations, 2) << "the first station and the next";

    h.frames(90, kFrame);
    EXPECT_TRUE(doorsOpen(s.train1));
    EXPECT_TRUE(doorsOpen(s.train2));
    EXPECT_GE(s.camera->localPosition().y, kY0);
    EXPECT_EQ(h.rt->runningRoutines(), 2u) << "the shakes are over";
    // Still standing there: boarded, not counted again, the doors stay open.
    EXPECT_TRUE(t.metro->stayValue());
    EXPECT_EQ(MetroScene::doorSounds(t), 1u);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
  }
}

}  // namespace
}  // namespace ow
