// Many seeded runs with random answers, frame-time spikes up to the cap and pause/continue spam.
// The test suite runs a short form; the long one is
//   OSTWICK_SOAK_RUNS=200 build/dev/test_game --gtest_filter='Soak.*'
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Script/ScenarioManager.h"
#include "game/GameRun.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualPad.h"

namespace ow {
namespace {

long residentKilobytes() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

int soakRuns() {
  const char* env = std::getenv("OSTWICK_SOAK_RUNS");
  return env ? std::max(1, std::atoi(env)) : 4;
}

TEST(Soak, RandomRunsWithSpikesAndPauseSpamStayWithinTheRules) {
  const int runs = soakRuns();
  long afterFirst = 0;
  for (int run = 0; run < runs; ++run) {
    test::GameRun g(test::bot("random", 1000 + run));
    ASSERT_TRUE(g.start());
    Random chaos;
    chaos.seed(run);
    VirtualPad& pad = InputStage::of(g.rt())->pad();
    int badCounter = 0;
    std::uint64_t frames = 0;
    g.run(300, 1.0 / 60, [&] {
      if (ScenarioManager* s = ScenarioManager::instance.get();
          s && (s->station_num < 0 || s->station_num > 8))
        ++badCounter;
      if (chaos.range(0, 100) == 0) pad.press(VirtualPad::Button::Pause);
      return ++frames < 300 * 60 * 3;
    });
    // The spikes: a stretch of frames at random lengths up to beyond the cap.
    g.run(60, 1.0 / 60, [&] {
      if (chaos.range(0, 50) == 0) g.session->frame(chaos.range(17, 400) / 1000.0);
      if (chaos.range(0, 200) == 0) pad.press(VirtualPad::Button::Pause);
      return ++frames < 400 * 60 * 3;
    });
    EXPECT_EQ(badCounter, 0) << "run " << run;
    EXPECT_EQ(g.errors(), std::vector<std::string>{}) << "run " << run;
    if (run == 0) afterFirst = residentKilobytes();
  }
#if defined(__SANITIZE_ADDRESS__)
  (void)afterFirst;  // the sanitizer's own bookkeeping grows; memory is measured in the normal build
#else
  if (runs >= 3) {
    EXPECT_LT(residentKilobytes() - afterFirst, 32 * 1024) << "memory grows from run to run";
  }
#endif
}

}  // namespace
}  // namespace ow
