// One frame's order, the physics catch-up, the frame-time cap and the time scale.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

// Physics steps with their reports, start-ups of what arrived since the last frame, frame
// hooks in creation order, delayed calls, then routines.
TEST(FrameOrder, StepsReportsStartupsHooksDelayedCallsThenRoutines) {
  test::JournalScope js;
  test::Harness h;
  auto& p = h.object("P");
  auto& q = h.object("Q");
  auto& pp = p.add<test::Probe>();
  q.add<test::Probe>();
  auto& pc = p.add<Collider>();
  auto& qc = q.add<Collider>();
  pp.startup = [](test::Probe& self) {
    self.callLater("Ping", 0);
    self.startRoutine(test::countingRoutine(self, "r", -1));
  };
  pp.contactBegin = [&](test::Probe&, const Contact&) { h.scene->createObject("Late").add<test::Probe>(); };
  h.load();
  EXPECT_EQ(js.journal.events, (Events{"P.create", "Q.create", "P.startup", "P.routine r 0", "Q.startup"}));
  js.journal.clear();

  h.physics->touch(pc, qc);
  h.frame(0.05f);  // two physics steps, a tenth of a second left over
  EXPECT_EQ(js.journal.events, (Events{"P.contact begin Q", "Late.create", "Q.contact begin P",  // step 1
                                       "P.contact continue Q", "Q.contact continue P",           // step 2
                                       "Late.startup",                                           // start-ups
                                       "P.frame", "Q.frame", "Late.frame",  // frame hooks
                                       "P.Ping",                            // delayed calls
                                       "P.routine r 1"}));                  // routines
}

// Steps run while the accumulated scaled time holds a fixed step: floor(total / 0.02) steps in
// all, with each frame's real time capped at 1/3 s before it is scaled.
struct CatchUpCase {
  const char* name;
  float timeScale;
  std::vector<float> frames;
  // Running totals since load, not steps per frame.
  std::vector<std::uint64_t> stepsAfterEach;
};

class PhysicsCatchUp : public ::testing::TestWithParam<CatchUpCase> {};

TEST_P(PhysicsCatchUp, RunsFloorOfAccumulatedScaledTimeOverTheFixedStep) {
  const CatchUpCase& tc = GetParam();
  test::Harness h;
  h.object("Ground").add<Collider>();
  h.load();
  h.rt->time().timeScale = tc.timeScale;
  ASSERT_EQ(tc.frames.size(), tc.stepsAfterEach.size());
  for (std::size_t i = 0; i < tc.frames.size(); ++i) {
    h.frame(tc.frames[i]);
    EXPECT_EQ(h.physics->steps(), tc.stepsAfterEach[i]) << "after frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsCatchUp,
    ::testing::Values(
        CatchUpCase{"SixtyFramesASecond", 1, std::vector<float>(6, 1.0f / 60), {0, 1, 2, 3, 4, 5}},
        CatchUpCase{"Irregular", 1, {0.013f, 0.031f, 0.007f, 0.0495f}, {0, 2, 2, 5}},
        CatchUpCase{"ExactSteps", 1, {0.02f, 0.04f, 0.1f}, {1, 3, 8}},
        CatchUpCase{"LongFramesCapped", 1, {1.0f, 5.0f, 1.0f}, {16, 33, 50}},
        CatchUpCase{"HalfSpeed", 0.5f, {0.1f, 0.1f}, {2, 5}},
        CatchUpCase{"DoubleSpeedCappedBeforeScaling", 2, {0.5f}, {33}},
        CatchUpCase{"Paused", 0, {0.1f, 0.5f, 1.0f / 60}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The 36000 frames make 600 s, or 30000 steps. A sixtieth has no exact float value, so rounding
// that built up over the run would show here as a missing or extra step.
TEST(PhysicsCatchUp, NoStepIsLostOverALongRun) {
  test::Harness h;
  h.object("Ground").add<Collider>();
  h.load();
  for (int i = 0; i < 60 * 600; ++i) h.frame(1.0f / 60);  // ten minutes at 60 frames a second
  EXPECT_EQ(h.physics->steps(), 50u * 600u);
}

struct FrameTimeCase {
  const char* name;
  float real, timeScale, expected;
};

class FrameTime : public ::testing::TestWithParam<FrameTimeCase> {};

TEST_P(FrameTime, IsRealTimeCappedAtAThirdOfASecondTimesTheScale) {
  const FrameTimeCase& tc = GetParam();
  test::Harness h;
  auto& probe = h.object("Clock").add<test::Probe>();
  float seen = -1;
  probe.frame = [&](test::Probe& self) { seen = self.frameTime(); };
  h.load();
  h.rt->time().timeScale = tc.timeScale;
  h.frame(tc.real);
  EXPECT_FLOAT_EQ(seen, tc.expected);
  EXPECT_DOUBLE_EQ(h.rt->time().gameTime, static_cast<double>(tc.expected));
}

// A frame of 1 s at scale 2 is cut to a third first and then doubled to two thirds. Negative and
// not-a-number lengths count as 0, so they neither turn game time back nor leave it not a number
// for good.
INSTANTIATE_TEST_SUITE_P(Cases, FrameTime,
                         ::testing::Values(FrameTimeCase{"Ordinary", 0.016f, 1, 0.016f},
                                           FrameTimeCase{"Capped", 0.5f, 1, 1.0f / 3},
                                           FrameTimeCase{"StallCapped", 30, 1, 1.0f / 3},
                                           FrameTimeCase{"Scaled", 0.1f, 0.5f, 0.05f},
                                           FrameTimeCase{"ScaledAfterTheCap", 1, 2, 2.0f / 3},
                                           FrameTimeCase{"Paused", 0.1f, 0, 0},
                                           FrameTimeCase{"NegativeIsNone", -1, 1, 0},
                                           FrameTimeCase{"NotANumberIsNone", std::nanf(""), 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// While paused, routines go on every frame; delayed calls and physics wait.
TEST(TimeScale, AtZeroRoutinesResumeWhileDelayedCallsAndPhysicsStandStill) {
  test::JournalScope js;
  test::Harness h;
  auto& a = h.object("A");
  auto& probe = a.add<test::Probe>();
  auto& mine = a.add<Collider>();
  auto& wall = h.object("Wall").add<Collider>();
  probe.startup = [](test::Probe& self) {
    self.callLater("Ping", 0.1f);
    self.startRoutine(test::countingRoutine(self, "r", -1));
  };
  h.load();
  h.physics->touch(mine, wall);
  h.rt->time().timeScale = 0;
  h.frames(30, 0.1f);
  EXPECT_EQ(h.physics->steps(), 0u);
  EXPECT_FALSE(js.journal.has("A.Ping"));
  EXPECT_FALSE(js.journal.has("A.contact begin Wall"));
  // The routine noted 0 during load and then one number per frame, so 30 shows that no paused
  // frame skipped it.
  EXPECT_TRUE(js.journal.has("A.routine r 30"));
  EXPECT_EQ(h.rt->time().gameTime, 0.0);
  EXPECT_EQ(h.rt->time().frame, 30u);

  h.rt->time().timeScale = 1;
  h.frame(0.1f);
  EXPECT_TRUE(js.journal.has("A.Ping"));
  // The touch was made before the pause, but its begin is reported only now, by the first step
  // that runs.
  EXPECT_TRUE(js.journal.has("A.contact begin Wall"));
  // The 0.1 s after the pause gives all five steps; had the 3 s of paused time been saved up, the
  // total would be larger.
  EXPECT_EQ(h.physics->steps(), 5u);
}

// The stages are looked up by type, the physics among them: a lookup made before a stage of
// that type came, or before the physics was replaced, does not stick.
TEST(FrameOrder, StagesAreFoundByTypeAsTheyComeAndGo) {
  struct Counter : FrameStage {};
  struct Other : FrameStage {};
  test::Harness h;
  EXPECT_EQ(h.rt->stage<Counter>(), nullptr);
  auto other = std::make_shared<Other>();
  h.rt->addStage(other);
  auto counter = std::make_shared<Counter>();
  h.rt->addStage(counter);
  EXPECT_EQ(h.rt->stage<Counter>(), counter.get());
  EXPECT_EQ(h.rt->stage<Other>(), other.get());
  EXPECT_EQ(h.rt->stage<FrameStage>(), other.get()) << "the first that is one";
  EXPECT_EQ(h.rt->stage<ScriptedPhysics>(), h.physics.get());
  auto next = std::make_shared<ScriptedPhysics>();
  h.rt->setPhysics(next);
  EXPECT_EQ(h.rt->stage<ScriptedPhysics>(), next.get());
  h.rt->setPhysics(nullptr);
  EXPECT_EQ(h.rt->stage<ScriptedPhysics>(), nullptr);
}

}  // namespace
}  // namespace ow
