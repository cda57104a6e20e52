// A headless session end to end, in-process: the run's length, the trace's frame and time,
// --seed and --rolls reaching the game, and the same options giving the same trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "platform/scene/Component.h"

namespace ow {
namespace {

// Test cases print as their names.
template <class Case>
requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

namespace fs = std::filesystem;

// Seeds from the clock's millisecond at start-up and logs a roll every `every` frames, as the
// scenario does with its station roll.
class Roller : public Component {
 public:
  static constexpr std::string_view kKind = "TestRoller";
  static void describe(Describe<Roller>& d) { d.field("every", &Roller::every); }
  std::int32_t every = 30;
  void onStartup() override {
    std::int32_t ms = clockMillisecond();
    log().info("seed:" + std::to_string(ms));
    random().seed(ms);
  }
  void onFrame() override {
    if (++frames_ % every == 0) log().info("station num:" + std::to_string(random().range(0, 100)));
  }

 private:
  std::int32_t frames_ = 0;
};

struct Outcome {
  int code = -1;
  std::uint64_t frames = 0;
  double gameTime = 0;
  std::vector<nlohmann::json> trace;
  std::string text;
};

Outcome runSession(Options o) {
  ComponentKinds::add(kindOf<Roller>());
  fs::path file =
      fs::temp_directory_path() / ("ostwick_session_test_" + std::to_string(::getpid()) + ".jsonl");
  o.headless = true;
  o.quiet = true;
  o.scene = OSTWICK_TEST_DATA "/scenes/roller.json";
  o.trace = file.string();
  Outcome out;
  {
    Session s(o, GamePaths{OSTWICK_TEST_DATA "/resources", OSTWICK_TEST_DATA "/scenes"});
    if (!s.start()) return out;
    out.code = s.runHeadless();
    out.frames = s.runtime().time().frame;
    out.gameTime = s.runtime().time().gameTime;
  }
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    out.text += line + "\n";
    out.trace.push_back(nlohmann::json::parse(line));
  }
  fs::remove(file);
  return out;
}

std::vector<std::int32_t> rolls(const Outcome& o) {
  std::vector<std::int32_t> out;
  for (auto& j : o.trace) {
    std::string t = j["text"];
    if (t.rfind("station num:", 0) == 0) out.push_back(std::stoi(t.substr(12)));
  }
  return out;
}

struct LengthCase {
  const char* name;
  double fps, seconds;
  std::uint64_t frames;
};

class RunLength : public ::testing::TestWithParam<LengthCase> {};

// --seconds S stops once S seconds of game time have passed: S * fps frames, whatever the
// rounding of the frame time; each line carries its frame and the game time after it.
TEST_P(RunLength, StopsAfterTheSecondsAndStampsLinesWithFrameAndTime) {
  const LengthCase& tc = GetParam();
  Options o;
  o.fps = tc.fps;
  o.seconds = tc.seconds;
  Outcome r = runSession(o);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.frames, tc.frames);
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace[0]["frame"], 0);
  EXPECT_EQ(r.trace[0]["time"], 0);
  EXPECT_EQ(r.trace.size(), 1 + tc.frames / 30);
  for (std::size_t i = 1; i < r.trace.size(); ++i) {
    std::uint64_t frame = r.trace[i]["frame"];
    EXPECT_EQ(frame, 30 * i);
    EXPECT_NEAR(r.trace[i]["time"].get<double>(), std::round(frame / tc.fps * 1e4) / 1e4, 1e-9) << r.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLength,
                         ::testing::Values(LengthCase{"Sixty", 60, 1, 60}, LengthCase{"Fifty", 50, 1, 50},
                                           LengthCase{"ThirtyForTwo", 30, 2, 60},
                                           LengthCase{"SevenAwkward", 7, 30, 210},
                                           LengthCase{"HundredFortyFour", 144, 2.5, 360},
                                           LengthCase{"TenForAMinute", 10, 60, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

// A frame counts at most 1/3 s of game time, however slow the frame rate: the run still lasts
// the seconds asked for, also as --until-exit's upper bound, at either end of the ranges.
TEST(Session, EveryAllowedFrameRateRunsToTheTimeAskedFor) {
  struct Case {
    double fps, seconds;
    bool untilExit;
    std::uint64_t frames;
    int code;
  } cases[] = {{0.1, 900, false, 2700, 0},
               {0.1, 900, true, 2700, 3},
               {2, 30, false, 90, 0},
               {1000, 3, true, 3000, 3},
               {60, 0.001, false, 1, 0}};
  for (const Case& c : cases) {
    Options o;
    o.fps = c.fps;
    o.seconds = c.seconds;
    o.untilExit = c.untilExit;
    Outcome r = runSession(o);
    EXPECT_EQ(r.code, c.code) << c.fps;
    EXPECT_EQ(r.frames, c.frames) << c.fps;
    EXPECT_GE(r.gameTime, c.seconds * (1 - 1e-6)) << c.fps;
  }
}

TEST(Session, SeedAndRollsReachTheGameAndTheSameOptionsGiveTheSameTrace) {
  Options o;
  o.seconds = 10;
  o.seed = 417;
  o.rolls = {7, 0, 99};
  Outcome first = runSession(o);
  ASSERT_EQ(first.code, 0);
  EXPECT_EQ(first.trace[0]["text"], "seed:417");
  auto values = rolls(first);
  ASSERT_EQ(values.size(), 20u);
  EXPECT_EQ(std::vector<std::int32_t>(values.begin(), values.begin() + 3),
            (std::vector<std::int32_t>{7, 0, 99}));
  EXPECT_EQ(runSession(o).text, first.text);

  o.seed = 418;
  auto other = rolls(runSession(o));
  EXPECT_EQ(std::vector<std::int32_t>(other.begin(), other.begin() + 3),
            (std::vector<std::int32_t>{7, 0, 99}));
  EXPECT_NE(other, values) << "another seed, other rolls after the queued ones";
}

}  // namespace
}  // namespace ow
