// The station's travel past the trains: whole rides frame by frame, the judgement at the end of
// the track, the return, the arrival, and rides that pause or run on very long frames.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "support/ScenarioScene.h"

namespace ow {
namespace {

using Lines = std::vector<std::string>;
constexpr float kFrame = 1.0f / 60.0f;

// One ride, frame by frame, from the departure until the arrival (or a frame budget runs out).
struct Ride {
  std::vector<float> z;       // z[k]: the station's z after frame k; z[0] before the first frame
  std::vector<int> judged;    // frames that wrote "Determine"
  std::vector<long> metro2;   // "DEPARTURE_METRO2" lines per frame, from frame 1
  std::vector<bool> poorMan;  // poor man shown after each frame, from frame 1
  int arrived = -1;           // the frame that cleared the departure flag
  std::size_t audioFrom = 0;  // the audio history before the ride
};

struct Travel {
  test::Harness h;
  test::ScenarioScene s{h};
  ScenarioManager& m = *s.scenario;

  Travel() {
    h.load();
    h.clearLog();
  }

  // Departs on `train` (1 or 2) as the train's delayed call would, then runs frames whose
  // lengths `frameTime(k)` gives for frame k (from 1).
  Ride ride(
      int train, const std::function<float(int)>& frameTime = [](int) { return kFrame; }, int budget = 5000) {
    Ride r;
    r.audioFrom = s.audio->history.size();
    m.close_door = true;
    (train == 1 ? m.departure_metro1 : m.departure_metro2) = true;
    r.z.push_back(s.station->position().z);
    for (int k = 1; k <= budget; ++k) {
      const std::size_t before = h.capture->lines.size();
      h.frame(frameTime(k));
      long determine = 0, metro2 = 0;
      for (std::size_t i = before; i < h.capture->lines.size(); ++i) {
        const LogLine& line = h.capture->lines[i];
        if (line.level != LogLevel::Info) continue;
        determine += line.text == "Determine";
        metro2 += line.text == "DEPARTURE_METRO2";
      }
      r.z.push_back(s.station->position().z);
      if (determine > 0) r.judged.push_back(k);
      r.metro2.push_back(metro2);
      r.poorMan.push_back(s.poorMan->activeSelf());
      if (!(train == 1 ? m.departure_metro1 : m.departure_metro2)) {
        r.arrived = k;
        break;
      }
    }
    return r;
  }
};

struct Course {
  int train;
  float endOfTrack, reEntry;
  int outwardFrames, returnFrames;  // the table's 14 s / 7.5 s and 16 s / 6.75 s at 60 fps
  Lines arrivalSounds;
};

class SteadyRide : public ::testing::TestWithParam<Course> {};

TEST_P(SteadyRide, FollowsTheCourseTableFrameByFrame) {
  const Course& c = GetParam();
  Travel t;
  t.s.zombie->setActive(true);  // shown before the ride (kind 7), hidden on its first frame
  Ride r = t.ride(c.train);
  ASSERT_GT(r.arrived, 0) << "the station never arrived";
  const int A = r.arrived;
  ASSERT_EQ(r.judged.size(), 1u);
  const int J = r.judged[0];
  const float d = 10.0f * kFrame;
  const float dir = c.train == 1 ? -1.0f : 1.0f;

  // Outward, one move a frame, at 10 units a second; judged on the frame that lands on the end
  // of the track (the move snaps onto it), and put at the re-entry point on that same frame.
  for (int k = 1; k < J; ++k) {
    EXPECT_NEAR((r.z[k] - r.z[k - 1]) * dir, d, 1e-3f) << "frame " << k;
    EXPECT_LT(r.z[k] * dir, c.endOfTrack * dir) << "frame " << k;
  }
  EXPECT_LE(std::fabs(c.endOfTrack - r.z[J - 1]), d + 1e-4f);
  EXPECT_EQ(r.z[J], c.reEntry);
  EXPECT_NEAR(J, c.outwardFrames, 1);

  // Back, two moves a frame, at 20 units a second.
  for (int k = J + 1; k < A; ++k) EXPECT_NEAR((r.z[k] - r.z[k - 1]) * dir, 2 * d, 1e-3f) << "frame " << k;
  EXPECT_NEAR(A - J, c.returnFrames, 1);

  // Arrival: on the first frame whose outward move enters the window, snapped to the rest position.
  const float entered = r.z[A - 1] + dir * d;
  if (c.train == 1) {
    EXPECT_LT(entered, 0);
    EXPECT_GE(entered, -10);
  } else {
    EXPECT_GT(entered, -15);
    EXPECT_LT(entered, -10);
  }
  EXPECT_EQ(t.s.station->position(), Vec3(0, -1, -10));
  EXPECT_FALSE(t.m.departure_metro1);
  EXPECT_FALSE(t.m.departure_metro2);
  EXPECT_FALSE(t.m.close_door);
  EXPECT_EQ(t.m.station_num, 1);  // from station 0 both trains lead to station 1

  // The ride sound starts once, on the first frame, loops, and stops at arrival; then the two
  // trains run the arrival's clips in their own orders.
  Lines expected{"play Audio/ride", "stop"};
  expected.insert(expected.end(), c.arrivalSounds.begin(), c.arrivalSounds.end());
  EXPECT_EQ(t.s.audioActions(r.audioFrom), expected);
  EXPECT_TRUE(t.s.audio->loop);
  EXPECT_FALSE(t.m.rideSoundStarted());

  // The figures: the poor man hidden on every frame of the ride until the arrival shows him
  // again; the zombie hidden from the first frame on.
  for (int k = 1; k < A; ++k) EXPECT_FALSE(r.poorMan[k - 1]) << "frame " << k;
  EXPECT_TRUE(r.poorMan[A - 1]);
  EXPECT_FALSE(t.s.zombie->activeSelf());

  // Train 2 writes its line on every frame of the ride, train 1 never.
  for (int k = 1; k <= A; ++k) EXPECT_EQ(r.metro2[k - 1], c.train == 2 ? 1 : 0) << "frame " << k;
  EXPECT_TRUE(t.h.errors().empty());

  // Nothing moves once the ride is over.
  t.h.frames(30);
  EXPECT_EQ(t.s.station->position(), Vec3(0, -1, -10));
}

INSTANTIATE_TEST_SUITE_P(
    BothTrains, SteadyRide,
    ::testing::Values(Course{1, -150, 150, 840, 450, {"oneshot Audio/preparation", "oneshot Audio/arrival"}},
                      Course{2, 150, -150, 960, 405, {"oneshot Audio/arrival", "oneshot Audio/preparation"}}),
    [](const ::testing::TestParamInfo<Course>& i) { return "Train" + std::to_string(i.param.train); });

TEST(Travel, RidesFollowOneAnotherAndTheSeventhRightAnswerOpensTheExit) {
  Travel t;
  t.m.station_num = 6;
  t.h.rt->random().queue(90);  // the station prepared at the next arrival: normal
  Ride first = t.ride(2);      // station 6 was normal: wrong train
  ASSERT_GT(first.arrived, 0);
  EXPECT_EQ(t.m.station_num, 1);
  t.m.station_num = 7;
  Ride second = t.ride(1);  // right train from 7
  ASSERT_GT(second.arrived, 0);
  EXPECT_EQ(second.judged.size(), 1u);
  EXPECT_EQ(t.m.station_num, 8);
  EXPECT_FALSE(t.s.exit->activeSelf());
  EXPECT_EQ(t.s.audioActions(second.audioFrom).front(), "play Audio/ride");  // each ride starts its sound
  EXPECT_EQ(test::texturePath(*t.s.sign2Mat, "_MainTex"), "Image/station8_02");
}

TEST(Travel, BothFlagsRideTrainOneFirstThenTrainTwoAsARideOfItsOwn) {
  Travel t;
  t.m.departure_metro2 = true;
  t.h.rt->random().queue(90);  // the station after the first ride is normal
  Ride r = t.ride(1);
  ASSERT_GT(r.arrived, 0);
  EXPECT_EQ(r.judged.size(), 1u);
  EXPECT_EQ(t.m.station_num, 1);  // both flags: the right one counts
  for (long n : r.metro2) EXPECT_EQ(n, 0);
  ASSERT_TRUE(t.m.departure_metro2);  // the arrival of train 1 leaves train 2's flag
  Ride next = t.ride(2);
  ASSERT_GT(next.arrived, 0);
  ASSERT_EQ(next.judged.size(), 1u);
  EXPECT_NEAR(next.judged[0], 960, 1);  // from the rest position, the whole way out
  EXPECT_EQ(t.m.station_num, 1);        // train 2 from a normal station: wrong
}

// A pause right after departure, or a ride that starts with the station away from its rest
// position, still goes to the end of the track, is judged once, and then arrives.
struct StartCase {
  const char* name;
  int train;
  float startZ;
  int pausedFrames;  // frames of time scale 0 from the departure on
  bool zeroLength;   // the pause as frames of zero length instead
};

class RideStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(RideStart, IsJudgedOnceBeforeItArrives) {
  const StartCase& c = GetParam();
  Travel t;
  t.s.station->setPosition({0, -1, c.startZ});
  int paused = c.pausedFrames;
  Ride r = t.ride(c.train, [&](int k) {
    if (k <= paused) {
      t.h.rt->time().timeScale = c.zeroLength ? 1.0f : 0.0f;
      return c.zeroLength ? 0.0f : kFrame;
    }
    t.h.rt->time().timeScale = 1;
    return kFrame;
  });
  for (int k = 1; k <= paused; ++k) EXPECT_EQ(r.z[k], c.startZ) << "a paused ride stands still";
  ASSERT_GT(r.arrived, 0);
  ASSERT_EQ(r.judged.size(), 1u);
  EXPECT_LT(r.judged[0], r.arrived);
  EXPECT_EQ(t.m.station_num, 1);
  EXPECT_EQ(t.s.station->position(), Vec3(0, -1, -10));
  EXPECT_EQ(t.s.audioActions(r.audioFrom).front(), "play Audio/ride");
  EXPECT_TRUE(t.h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RideStart,
                         ::testing::Values(StartCase{"Train1FirstFrameZeroLength", 1, -10, 1, true},
                                           StartCase{"Train1PausedForAWhile", 1, -10, 90, false},
                                           StartCase{"Train2PausedForAWhile", 2, -10, 90, false},
                                           StartCase{"Train1StationInItsWindow", 1, -5, 0, false},
                                           StartCase{"Train1StationOnTheApproach", 1, 40, 0, false},
                                           StartCase{"Train2StationInItsWindow", 2, -12, 0, false},
                                           StartCase{"Train2StationOnTheApproach", 2, -60, 0, false}),
                         [](const ::testing::TestParamInfo<StartCase>& i) {
                           return std::string(i.param.name);
                         });

TEST(Travel, APauseOnTheWayBackHoldsTheStationAndTheRideGoesOnAfterwards) {
  Travel t;
  Ride r = t.ride(1, [&](int k) {
    t.h.rt->time().timeScale = (k > 900 && k <= 960) ? 0.0f : 1.0f;
    return kFrame;
  });
  ASSERT_GT(r.arrived, 0);
  EXPECT_EQ(r.judged.size(), 1u);
  EXPECT_EQ(r.z[901], r.z[960]);
  EXPECT_NEAR(r.arrived, 840 + 450 + 60, 2);
}

// Frames long enough to carry the returning station past its whole arrival window (the cap on
// frame time lifted for the test) still end the ride there, without a second judgement. Where a
// frame's first move on the way back lands exactly on the window's edge (z 0 for train 1, z -15
// for train 2), the station has not arrived: it arrives on the frame after.
struct LongFrameCase {
  int train;
  float outward;       // frame time until the judgement
  float back;          // frame time afterwards
  int backFrames = 0;  // for a ride that lands on the edge: the frames from the judgement on
};

class LongFrames : public ::testing::TestWithParam<LongFrameCase> {};

TEST_P(LongFrames, ArriveOnTheWayBackWithoutASecondJudgement) {
  const LongFrameCase& c = GetParam();
  Travel t;
  t.h.rt->time().maxFrameTime = 1000;
  bool judged = false;
  Ride r = t.ride(
      c.train,
      [&](int) {
        judged = judged || t.m.station_num == 1;
        return judged ? c.back : c.outward;
      },
      3000);
  ASSERT_GT(r.arrived, 0);
  ASSERT_EQ(r.judged.size(), 1u);
  if (c.backFrames > 0) {
    const float edge = c.train == 1 ? 0.0f : -15.0f;
    const float step = (c.train == 1 ? -10.0f : 10.0f) * c.back;
    ASSERT_GE(r.arrived, 2);
    EXPECT_EQ(r.z[static_cast<std::size_t>(r.arrived - 2)] + step, edge)
        << "the frame before lands on the edge";
    EXPECT_EQ(r.arrived - r.judged[0], c.backFrames);
  }
  EXPECT_EQ(t.m.station_num, 1);
  EXPECT_EQ(t.s.station->position(), Vec3(0, -1, -10));
  EXPECT_FALSE(t.m.close_door);
  const Lines tail = c.train == 1 ? Lines{"stop", "oneshot Audio/preparation", "oneshot Audio/arrival"}
                                  : Lines{"stop", "oneshot Audio/arrival", "oneshot Audio/preparation"};
  Lines actions = t.s.audioActions(r.audioFrom);
  ASSERT_GE(actions.size(), 3u);
  EXPECT_EQ(Lines(actions.end() - 3, actions.end()), tail);
  EXPECT_TRUE(t.h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LongFrames,
                         ::testing::Values(LongFrameCase{1, 0.5f, 0.5f}, LongFrameCase{1, 1.0f, 1.0f, 9},
                                           LongFrameCase{1, kFrame, 1.0f}, LongFrameCase{1, 3.0f, 3.0f},
                                           LongFrameCase{1, 20.0f, 20.0f}, LongFrameCase{1, 100.0f, 100.0f},
                                           LongFrameCase{2, 0.3f, 0.3f}, LongFrameCase{2, 0.5f, 0.5f, 15},
                                           LongFrameCase{2, kFrame, 0.5f}, LongFrameCase{2, 1.0f, 1.0f},
                                           LongFrameCase{2, 20.0f, 20.0f}, LongFrameCase{2, 100.0f, 100.0f}),
                         [](const ::testing::TestParamInfo<LongFrameCase>& i) {
                           auto ms = [](float s) {
                             return std::to_string(static_cast<int>(std::lround(s * 1000)));
                           };
                           return "Train" + std::to_string(i.param.train) + "Out" + ms(i.param.outward) +
                                  "msBack" + ms(i.param.back) + "ms";
                         });

// The move toward a target, in single precision: a step that reaches the target lands on it
// exactly; a shorter one moves by exactly the step along the way.
TEST(Travel, EachMoveLandsOnTheTargetOrMovesByExactlyTheStep) {
  Travel t;
  t.s.station->setPosition({0, -1, -149.9f});
  t.m.departure_metro1 = true;
  t.h.frame(0.1f / 10.0f + 1e-6f);               // a step a little longer than what is left
  EXPECT_EQ(t.s.station->position().z, 150.0f);  // landed on -150, judged, put at the re-entry point
  EXPECT_EQ(test::countOf(test::infoLines(t.h), "Determine"), 1);

  t.s.station->setPosition({0, -1, -20});
  t.m.departure_metro1 = false;
  t.m.departure_metro2 = true;
  t.h.frame(kFrame);  // on the way out, inside train 2's approach stretch: two moves
  const float d = 10.0f * kFrame;
  const float once = -20.0f + d;
  EXPECT_EQ(t.s.station->position().z, once + d);
}

// The station's travel is the same floats on every machine, to the last bit, whatever the
// compiler may fuse: a digest of the bits of every frame's z, on steady and on uneven frames.
// This test runs in the x86-64 and the ARM64 suites alike.
TEST(Travel, LandsOnTheSameFloatsOnEveryMachine) {
  struct Case {
    int train;
    bool uneven;
    int arrived;
    std::uint64_t digest;
  };
  const Case cases[] = {
      {1, false, 1292, 0x2bf8acd56c5718e8},
      {2, false, 1367, 0x3cd4373e73e6d2f6},
      {1, true, 1042, 0x92cbd36a59173694},
      {2, true, 1103, 0xaba1a831fce84e06},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "train " << c.train << (c.uneven ? ", uneven frames" : ""));
    Travel t;
    const Ride r = t.ride(c.train, [&](int k) {
      return c.uneven ? kFrame * (0.5f + 0.37f * static_cast<float>(k % 5)) : kFrame;
    });
    std::uint64_t digest = 14695981039346656037ull;  // FNV-1a over the bits of each z
    for (float z : r.z) {
      digest = (digest ^ std::bit_cast<std::uint32_t>(z)) * 1099511628211ull;
    }
    EXPECT_EQ(r.arrived, c.arrived);
    EXPECT_EQ(digest, c.digest) << std::hex << "0x" << digest;
  }
}

}  // namespace
}  // namespace ow
