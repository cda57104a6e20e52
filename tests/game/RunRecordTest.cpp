// The run record's lines on the exit panel.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameTexts.h"
#include "game/RunRecord.h"

namespace ow {
namespace {

// Compares the lines summaryLines gives for each summary, first with the texts as loaded, then in
// Korean. An unset figure, or a time that is negative or not finite, gives no line; a zero still
// gives one.
TEST(SummaryLines, FormatEachFigure) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  struct Case {
    RunSummary summary;
    std::vector<std::string> lines;
  };
  // Times round to whole seconds before they are split: 59.6 becomes 60, shown as 1:00.
  const std::vector<Case> cases = {
      {{}, {}},
      {{247.2, {}, {}, {}}, {"Time 4:07"}},
      {{59.6, {}, {}, {}}, {"Time 1:00"}},
      {{3725.4, {}, {}, {}}, {"Time 1:02:05"}},
      {{0.0, 0, 0, 0}, {"Time 0:00", "Rides 0", "Wrong answers 0", "Anomalies met 0"}},
      {{-3.0, 9, {}, 5}, {"Rides 9", "Anomalies met 5"}},
      {{NAN, {}, 1, {}}, {"Wrong answers 1"}},
      {{INFINITY, {}, {}, {}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(summaryLines(texts, c.summary), c.lines);
  // In Korean the counts take their counters.
  texts.language = Language::Korean;
  EXPECT_EQ(summaryLines(texts, {247.2, 9, 2, 5}),
            (std::vector<std::string>{"걸린 시간 4:07", "탑승 9회", "오답 2회", "마주친 이상 현상 5개"}));
}

}  // namespace
}  // namespace ow
