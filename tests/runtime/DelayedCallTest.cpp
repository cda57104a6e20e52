// Delayed calls: an operation named by the component, run once after a delay of scaled time,
// earliest first and ties in scheduling order.
#include <gtest/gtest.h>

#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

// Each frame moves game time on by 0.1 before its delayed calls run, so the zero delay fires at
// 0.1 and the 0.2 delays at 0.2. The probe notes the name of the operation first and the ping hook
// adds the time.
TEST(DelayedCall, RunsEarliestFirstTiesInSchedulingOrderOncePerSchedule) {
  test::JournalScope js;
  test::Harness h;
  std::vector<test::Probe*> p;
  for (const char* n : {"A", "B", "C", "D", "E"}) p.push_back(&h.object(n).add<test::Probe>());
  for (auto* probe : p)
    probe->ping = [](test::Probe& self) { self.note(fmt::format("at {:.1f}", self.time().gameTime)); };
  h.load();
  js.journal.clear();
  // The due times are deliberately out of step with the scheduling order: 0.5, 0.2, 0.5, 0.2, 0
  // and 0.5. Sorted with ties kept in order, that gives E, B, D, A, C and last B's Pong.
  p[0]->callLater("Ping", 0.5f);
  p[1]->callLater("Ping", 0.2f);
  p[2]->callLater("Ping", 0.5f);
  p[3]->callLater("Ping", 0.2f);
  p[4]->callLater("Ping", 0);
  p[1]->callLater("Pong", 0.5f);
  // Eight frames reach 0.8, well past the last due time of 0.5, so a call that repeated itself
  // would show up in the journal.
  h.frames(8, 0.1f);
  EXPECT_EQ(js.journal.except(".frame"),
            (Events{"E.Ping", "E.at 0.1", "B.Ping", "B.at 0.2", "D.Ping", "D.at 0.2", "A.Ping", "A.at 0.5",
                    "C.Ping", "C.at 0.5", "B.Pong"}));
  EXPECT_EQ(h.rt->pendingDelayedCalls(), 0u);
}

struct ScaleCase {
  const char* name;
  float timeScale;
  int framesOfATenth;  // real time that passes
  bool due;
};

class DelayedCallTime : public ::testing::TestWithParam<ScaleCase> {};

// At half speed 19 frames give 19 * 0.1 * 0.5 = 0.95, short of the delay of 1, and the 20th brings
// it to 1.
TEST_P(DelayedCallTime, ComesDueAfterItsDelayOfScaledTime) {
  const ScaleCase& tc = GetParam();
  test::JournalScope js;
  test::Harness h;
  auto& p = h.object("Train").add<test::Probe>();
  h.load();
  h.rt->time().timeScale = tc.timeScale;
  p.callLater("Ping", 1.0f);
  h.frames(tc.framesOfATenth, 0.1f);
  EXPECT_EQ(js.journal.has("Train.Ping"), tc.due);
}

INSTANTIATE_TEST_SUITE_P(Cases, DelayedCallTime,
                         ::testing::Values(ScaleCase{"JustBefore", 1, 9, false},
                                           ScaleCase{"OnTime", 1, 10, true},
                                           ScaleCase{"HalfSpeedNotYet", 0.5f, 19, false},
                                           ScaleCase{"HalfSpeedDue", 0.5f, 20, true},
                                           ScaleCase{"PausedNever", 0, 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Ping runs with Pong already due, but calls added while the due ones are running are left for the
// next frame. Without that, a call that reschedules itself with no delay could keep one frame
// going for ever.
TEST(DelayedCall, OneScheduledByADelayedCallWaitsForALaterFrame) {
  test::JournalScope js;
  test::Harness h;
  auto& p = h.object("A").add<test::Probe>();
  p.ping = [](test::Probe& self) { self.callLater("Pong", 0); };
  h.load();
  js.journal.clear();
  p.callLater("Ping", 0);
  h.frame();
  EXPECT_EQ(js.journal.events, (Events{"A.frame", "A.Ping"}));
  h.frame();
  EXPECT_EQ(js.journal.events, (Events{"A.frame", "A.Ping", "A.frame", "A.Pong"}));
}

TEST(DelayedCall, AnUnknownNameGivesOneErrorLineAndTheOthersStillRun) {
  test::JournalScope js;
  test::Harness h;
  auto& p = h.object("Base1").add<test::Probe>();
  h.load();
  // The unknown name is scheduled first with the same delay as Ping, so its failure comes just
  // before Ping's turn.
  p.callLater("SetDeparture3", 0.1f);
  p.callLater("Ping", 0.1f);
  h.frames(3, 0.1f);
  ASSERT_EQ(h.errors().size(), 1u);
  const std::string e = h.errors()[0];
  EXPECT_TRUE(test::contains(e, "TestProbe") && test::contains(e, "\"Base1\"") &&
              test::contains(e, "delayed call") && test::contains(e, "\"SetDeparture3\""))
      << e;
  EXPECT_TRUE(js.journal.has("Base1.Ping"));
}

TEST(DelayedCall, ACallForADestroyedComponentIsDropped) {
  test::JournalScope js;
  test::Harness h;
  auto& gone = h.object("Gone");
  auto& p = gone.add<test::Probe>();
  h.load();
  p.callLater("Ping", 0.1f);
  // The object goes before the call is due at 0.1, and the three frames then pass that time. The
  // call must leave the queue without running and without an error line.
  h.scene->destroy(gone);
  h.frames(3, 0.1f);
  EXPECT_FALSE(js.journal.has("Gone.Ping"));
  EXPECT_TRUE(h.errors().empty());
  EXPECT_EQ(h.rt->pendingDelayedCalls(), 0u);
}

}  // namespace
}  // namespace ow
