// Stepped routines: first step inside the starting call, then one resume per frame after the
// frame hooks, in start order; they stop with their owner, and their frames come from a pool.
#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

// Starts coroutines on probes and follows them in three ways: the journal shows which steps ran
// and in what order, runningRoutines() how many the runtime still holds, and Tally whether a
// coroutine's frame has really been destroyed. Most tests start their routines from a start-up or
// frame hook set before load(), then run frames one by one. Plain counting routines serve for
// order and pool use; those that hold a Tally serve for early ends.
TEST(Routine, FirstStepRunsInsideTheStartingCallThenOncePerFrameInStartOrder) {
  test::JournalScope js;
  test::Harness h;
  auto& a = h.object("A").add<test::Probe>();
  auto& b = h.object("B").add<test::Probe>();
  a.startup = [](test::Probe& p) {
    p.note("starting");
    // Two further steps: it notes 0 here, 1 and 2 in the next two frames, and returns right after
    // noting 2, so the third frame has no entry.
    p.startRoutine(test::countingRoutine(p, "one", 2));
    p.note("started");
  };
  b.startup = [&a](test::Probe& p) {
    p.startRoutine(test::countingRoutine(p, "two", -1));
    // Started by B's hook but owned by A. It still resumes after "two", so the order is that of
    // starting and not of owners.
    a.startRoutine(test::countingRoutine(a, "three", -1));
  };
  h.load();
  EXPECT_EQ(js.journal.events, (Events{"A.create", "B.create", "A.startup", "A.starting", "A.routine one 0",
                                       "A.started", "B.startup", "B.routine two 0", "A.routine three 0"}));
  EXPECT_EQ(h.rt->runningRoutines(), 3u);
  js.journal.clear();
  h.frames(3);
  EXPECT_EQ(js.journal.events,
            (Events{"A.frame", "B.frame", "A.routine one 1", "B.routine two 1", "A.routine three 1",  //
                    "A.frame", "B.frame", "A.routine one 2", "B.routine two 2", "A.routine three 2",  //
                    "A.frame", "B.frame", "B.routine two 3", "A.routine three 3"}));
  EXPECT_EQ(h.rt->runningRoutines(), 2u) << "the routine that returned is gone";
}

// A routine started during a frame runs its first step in that call and resumes on the next
// frame, never in the routine phase of the frame that started it.
struct StartedCase {
  const char* name;
  std::function<void(test::Probe&, test::Harness&)> arm;  // makes the probe start "late"
};

class RoutineStartedInAFrame : public ::testing::TestWithParam<StartedCase> {};

TEST_P(RoutineStartedInAFrame, ResumesFirstOnTheNextFrame) {
  test::JournalScope js;
  test::Harness h;
  auto& p = h.object("A").add<test::Probe>();
  GetParam().arm(p, h);
  h.load();
  h.frame(0.05f);
  long first = js.journal.indexOf("A.routine late 0");
  ASSERT_GE(first, 0);
  EXPECT_GT(first, 0);
  // The routine has had its first step but must not be resumed in the same frame.
  EXPECT_FALSE(js.journal.has("A.routine late 1"));
  js.journal.clear();
  h.frame(0.05f);
  EXPECT_TRUE(js.journal.has("A.routine late 1"));
  EXPECT_FALSE(js.journal.has("A.routine late 2"));
}

// Suspends at once inside start-up, so "late" is started while the runtime is resuming routines.
// The newcomer must not be picked up by that same pass.
Routine startLateAfterAFrame(test::Probe& p) {
  co_await nextFrame;
  p.note("starting");
  p.startRoutine(test::countingRoutine(p, "late", -1));
}

INSTANTIATE_TEST_SUITE_P(
    Phases, RoutineStartedInAFrame,
    ::testing::Values(StartedCase{"FrameHook",
                                  [](test::Probe& p, test::Harness&) {
                                    p.frame = [](test::Probe& self) {
                                      if (!self.flag)
                                        self.startRoutine(test::countingRoutine(self, "late", -1));
                                      self.flag = true;
                                    };
                                  }},
                      StartedCase{"DelayedCall",
                                  [](test::Probe& p, test::Harness&) {
                                    p.startup = [](test::Probe& self) { self.callLater("Ping", 0); };
                                    p.ping = [](test::Probe& self) {
                                      self.startRoutine(test::countingRoutine(self, "late", -1));
                                    };
                                  }},
                      StartedCase{"AnotherRoutine",
                                  [](test::Probe& p, test::Harness&) {
                                    p.startup = [](test::Probe& self) {
                                      self.startRoutine(startLateAfterAFrame(self));
                                    };
                                  }},
                      StartedCase{"ContactReport",
                                  [](test::Probe& p, test::Harness& h) {
                                    auto& mine = p.object().add<Collider>();
                                    auto& wall = h.object("Wall").add<Collider>();
                                    h.physics->touch(mine, wall);
                                    p.contactBegin = [](test::Probe& self, const Contact&) {
                                      self.startRoutine(test::countingRoutine(self, "late", -1));
                                    };
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the locals of live routine frames, so a test sees a frame being destroyed.
struct Tally {
  // Shared by all tests in the program, so each has to end with no such routine alive or the next
  // one's counts are off.
  static inline int alive = 0;
  Tally() { ++alive; }
  ~Tally() { --alive; }
};

// Never returns by itself; `t` is destroyed only when the suspended coroutine is destroyed from
// outside.
Routine heldRoutine(test::Probe& p) {
  Tally t;
  for (int k = 0;; ++k) {
    p.note("held " + std::to_string(k));
    co_await nextFrame;
  }
}

TEST(Routine, StopsWhenItsOwnerIsDestroyedEvenEarlierInTheSameFrame) {
  test::JournalScope js;
  test::Harness h;
  auto& doomed = h.object("Doomed");
  auto& p = doomed.add<test::Probe>();
  auto& killer = h.object("Killer").add<test::Probe>();
  p.startup = [](test::Probe& self) { self.startRoutine(heldRoutine(self)); };
  h.load();
  h.frame();
  EXPECT_TRUE(js.journal.has("Doomed.held 1"));
  EXPECT_EQ(Tally::alive, 1);
  // Frame hooks run before routines are resumed, so the owner is gone by the time "held 2" would
  // be due.
  killer.frame = [&](test::Probe&) { h.scene->destroy(doomed); };
  h.frame();
  EXPECT_FALSE(js.journal.has("Doomed.held 2"));
  EXPECT_EQ(Tally::alive, 0) << "the routine's frame is destroyed";
  EXPECT_EQ(h.rt->runningRoutines(), 0u);
  EXPECT_TRUE(h.errors().empty());
}

TEST(Routine, FramesOfRunningRoutinesAreDestroyedWhenTheSceneIsLeft) {
  test::JournalScope js;
  {
    test::Harness h;
    auto& p = h.object("A").add<test::Probe>();
    p.startup = [](test::Probe& self) {
      self.startRoutine(heldRoutine(self));
      self.startRoutine(heldRoutine(self));
    };
    h.load();
    h.frame();
    EXPECT_EQ(Tally::alive, 2);
    // Must free both frames at once, while the harness still lives.
    h.rt->unloadScene();
    EXPECT_EQ(Tally::alive, 0);
    EXPECT_EQ(h.rt->runningRoutines(), 0u);
  }
  // Checked again after the harness is gone: a frame destroyed twice would bring the count below
  // 0.
  EXPECT_EQ(Tally::alive, 0);
}

// Fails only after a suspension, so the exception comes out of a resume by the runtime and not out
// of startRoutine().
Routine failingRoutine(test::Probe& p, bool shortList) {
  Tally t;
  p.note("step 0");
  co_await nextFrame;
  p.note("step 1");
  test::useAbsent(shortList);
  p.note("after the fault");
  co_await nextFrame;
  p.note("step 2");
}

TEST(Routine, AFaultEndsTheRoutineWithOneErrorLine) {
  test::JournalScope js;
  test::Harness h;
  auto& p = h.object("Shaker").add<test::Probe>();
  p.startup = [](test::Probe& self) {
    self.startRoutine(failingRoutine(self, false));
    // Started second, so in the frame of the fault its turn comes after the failing routine.
    self.startRoutine(test::countingRoutine(self, "other", -1));
  };
  h.load();
  h.frames(3);
  EXPECT_TRUE(js.journal.has("Shaker.step 1"));
  EXPECT_FALSE(js.journal.has("Shaker.after the fault"));
  EXPECT_FALSE(js.journal.has("Shaker.step 2"));
  EXPECT_TRUE(js.journal.has("Shaker.routine other 3")) << "the other routine goes on";
  // One line for the fault, although two more frames follow it.
  ASSERT_EQ(h.errors().size(), 1u);
  EXPECT_TRUE(test::contains(h.errors()[0], "stepped routine"));
  EXPECT_EQ(Tally::alive, 0);
  EXPECT_EQ(h.rt->runningRoutines(), 1u);
}

// Routine frames come from a pool: once it has as many blocks as routines ever ran at once,
// starting and ending routines takes nothing more from the heap.
TEST(RoutinePool, SteadyChurnTakesNoNewBlocks) {
  test::JournalScope js;
  test::Harness h;
  std::vector<test::Probe*> shakers;
  for (int i = 0; i < 50; ++i) shakers.push_back(&h.object("S" + std::to_string(i)).add<test::Probe>());
  for (std::size_t i = 0; i < shakers.size(); ++i) {
    // Lives of 1 to 7 frames, so starts and ends overlap in every frame.
    int life = static_cast<int>(i % 7) + 1;
    // Starts a routine every frame that lasts `life` frames, like the ride's shake.
    shakers[i]->frame = [life](test::Probe& self) {
      self.startRoutine(test::countingRoutine(self, "s", life));
    };
  }
  h.load();
  // Well past the longest life of 7 frames, so the number of routines has levelled off before it
  // is measured.
  h.frames(20);
  const std::size_t warm = routine_pool::blocksHeld();
  // A probe with life L has L unfinished routines after each frame: 7 * (1 + ... + 7) + 1 = 197
  // for the 50 probes. Within a frame there are 50 more, as new ones start before old ones end,
  // and the pool has to cover that peak.
  const std::size_t running = h.rt->runningRoutines();
  EXPECT_GT(running, 100u);
  h.frames(200);
  // 200 frames start 10000 more routines, so even a rare failure to reuse a block would show here.
  EXPECT_EQ(routine_pool::blocksHeld(), warm);
  EXPECT_EQ(h.rt->runningRoutines(), running);
}

// Each size class hands back the block last given to it; frames past the last class (from
// 1,985 bytes) come from the heap and back to it, and the pool's count of blocks stays.
TEST(RoutinePool, FramesUpToTheLastClassAreReusedAndLargerOnesGoToTheHeap) {
  struct Case {
    std::size_t size;
    bool pooled;
  } cases[] = {{1, true},     {64, true},    {65, true},    {1921, true}, {1984, true},
               {1985, false}, {2048, false}, {2049, false}, {8192, false}};
  for (const Case& c : cases) {
    const std::size_t held = routine_pool::blocksHeld();
    void* first = routine_pool::take(c.size);
    std::memset(first, 0xab, c.size);  // the whole frame is the caller's
    routine_pool::give(first, c.size);
    void* again = routine_pool::take(c.size);
    std::memset(again, 0xcd, c.size);
    if (c.pooled) {
      EXPECT_EQ(again, first) << c.size << " bytes";
      EXPECT_LE(routine_pool::blocksHeld(), held + 1) << c.size << " bytes";
    } else {
      EXPECT_EQ(routine_pool::blocksHeld(), held) << c.size << " bytes";
    }
    routine_pool::give(again, c.size);
  }
}

}  // namespace
}  // namespace ow
