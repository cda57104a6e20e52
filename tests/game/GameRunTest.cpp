// The whole game, end to end: the real scene, real physics and the bot at the controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Script/ScenarioManager.h"
#include "game/GameRun.h"
#include "platform/ui/Widgets.h"

namespace ow {
namespace {

using test::bot;
using test::GameRun;

// Picks out the station counters in log order. The offset 12 is the length of "station num:", so
// "station num:8" gives 8. A line with that prefix but no number after it would make std::stoi
// throw and fail the test.
std::vector<int> countersIn(const std::vector<std::string>& lines) {
  std::vector<int> out;
  for (auto& l : lines)
    if (l.rfind("station num:", 0) == 0) out.push_back(std::stoi(l.substr(12)));
  return out;
}

TEST(GameRun, ThePerfectBotRidesToStationEightAndWalksOut) {
  GameRun g(bot("perfect", 7));
  g.options.untilExit = true;
  ASSERT_TRUE(g.start());
  // The 3600 s of game time is only a ceiling: the callback returns false once the run has
  // finished, which ends the loop early. The assertion after it tells a finished run from one that
  // ran out of time.
  g.run(3600, 1.0 / 60, [&] { return !g.rt().runFinished(); });
  ASSERT_TRUE(g.rt().runFinished());
  EXPECT_EQ(countersIn(g.lines()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  auto lines = g.lines();
  auto eight = std::find(lines.begin(), lines.end(), "station num:8");
  // The search starts at the station 8 line, so an exit logged earlier does not count. If station
  // 8 was never reached, the range is empty and the check below fails too.
  auto out = std::find(eight, lines.end(), "ExitTrigger 오브젝트가 Player 와 충돌했습니다.");
  EXPECT_NE(out, lines.end());
  EXPECT_EQ(g.errors(), std::vector<std::string>{});

  // The exit panel tells the run: a ride to each of the eight stations, no wrong answer, and
  // the time it took, then the review: each station from 0 to 7, answered right.
  Ref<SceneObject> panel = g.rt().scene()->findAnyByName("ExitCanvas");
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->activeInHierarchy());
  std::vector<std::string> texts;
  for (auto& c : panel->components())
    if (auto* t = dynamic_cast<const Text*>(c.get()); t && !t->text.empty())
      texts.push_back(g.texts().say(t->text, t->values));
  // Five summary lines, the review's heading and eight stations make 14. This has to be an ASSERT,
  // since the checks below index up to texts[13].
  ASSERT_EQ(texts.size(), 5u + 1 + 8);
  EXPECT_EQ(texts[5], "Your stations");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(texts[6 + i].rfind(std::to_string(i) + ": ", 0), 0u) << texts[6 + i];
    EXPECT_TRUE(texts[6 + i].ends_with(", right")) << texts[6 + i];
  }
  EXPECT_EQ(texts[0], "You made it out of Ostwick.");
  EXPECT_EQ(texts[1].rfind("Time ", 0), 0u) << texts[1];
  EXPECT_EQ(texts[2], "Rides 8");
  EXPECT_EQ(texts[3], "Wrong answers 0");
  EXPECT_EQ(texts[4].rfind("Anomalies met ", 0), 0u) << texts[4];
}

TEST(GameRun, AlwaysTrainTwoNeverGetsPastOneAtANormalStation) {
  GameRun g(bot("train2", 3));
  ASSERT_TRUE(g.start());
  g.run(900);
  auto lines = g.lines();
  int judged = 0;
  // A judgement is three lines in a row: "Determine", the verdict, then the new counter. Writing i
  // + 2 < size keeps both look-aheads in range, and a log shorter than three lines does not wrap
  // the unsigned size.
  for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
    if (lines[i] != "Determine") continue;
    ++judged;
    if (lines[i + 1] == "normal") {
      EXPECT_EQ(lines[i + 2], "station num:1") << "judgement " << judged;
    }
  }
  // Without a minimum, a run that judged nothing would pass the loop above unchecked.
  EXPECT_GE(judged, 5);
  EXPECT_EQ(countersIn(lines).front(), 1);
  EXPECT_EQ(g.errors(), std::vector<std::string>{});
}

TEST(GameRun, RandomAnswersNeverPassEightAndAWrongOneAlwaysGivesOne) {
  for (int seed : {11, 12}) {
    GameRun g(bot("random", seed));
    ASSERT_TRUE(g.start());
    g.run(900);
    auto lines = g.lines();
    bool rodeTrain2 = false;
    int judged = 0;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
      if (lines[i] == "DEPARTURE_METRO2") rodeTrain2 = true;
      if (lines[i].rfind("result:", 0) == 0) rodeTrain2 = false;  // a new station: a new ride
      if (lines[i] != "Determine") continue;
      ++judged;
      bool abnormal = lines[i + 1] == "abnomal";
      // Train 2 is the right answer exactly when the station is abnormal. For example, "normal"
      // after DEPARTURE_METRO2 compares false with true, so the answer is wrong and the counter
      // must be 1.
      bool right = abnormal == rodeTrain2;
      int counter = std::stoi(lines[i + 2].substr(12));
      EXPECT_LE(counter, 8);
      if (!right) {
        EXPECT_EQ(counter, 1) << "seed " << seed << ", judgement " << judged;
      }
    }
    EXPECT_GE(judged, 5) << "seed " << seed;
    EXPECT_EQ(g.errors(), std::vector<std::string>{}) << "seed " << seed;
  }
}

// From the player's last contact begin on the base to the departure: 301 steps, then 3 s.
TEST(GameRun, BoardingTakesThreeHundredAndOneStepsAndThreeSeconds) {
  GameRun g(bot("train2", 5));
  ASSERT_TRUE(g.start());
  g.run(120);
  double began = -1, departed = -1;
  for (auto& l : g.capture->lines) {
    // Each later contact overwrites the time, and the loop stops at the first departure, so what
    // remains is the last contact before it.
    if (l.text == "Base2 오브젝트가 Player 와 collision enter.") began = l.time;
    if (l.text == "DEPARTURE_METRO2") {
      departed = l.time;
      break;
    }
  }
  ASSERT_GE(began, 0);
  ASSERT_GT(departed, began);
  // 301 steps of 0.02 s are 6.02 s, so 9.02 s in all. The tolerance is one frame of 1/60 s plus a
  // little for rounding.
  EXPECT_NEAR(departed - began, 301 * 0.02 + 3.0, 1.0 / 60 + 1e-6);
}

TEST(GameRun, TheSameSeedAndOptionsGiveTheSameTrace) {
  // Each call builds and drops its own game, so the second run inherits nothing from the first.
  // EXPECT stands where other tests use ASSERT because an ASSERT cannot be used in a function that
  // returns a value.
  auto trace = [] {
    GameRun g(bot("random", 21));
    EXPECT_TRUE(g.start());
    g.run(240);
    std::vector<std::string> out;
    for (auto& l : g.capture->lines) out.push_back(traceJson(l));
    return out;
  };
  auto first = trace();
  // Two empty traces would also be equal, so the first must hold something.
  EXPECT_GT(first.size(), 50u);
  EXPECT_EQ(first, trace());
}

}  // namespace
}  // namespace ow
