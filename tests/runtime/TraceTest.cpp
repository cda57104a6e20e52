// The JSON-lines trace: one object per debug-log line, frame counted from 0 and game time as
// the sum of frame times; the same run gives the same trace.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/Probe.h"
#include "support/Harness.h"

namespace ow {
namespace {

struct TraceCase {
  const char* name;
  LogLine line;
  const char* json;
};

class TraceLine : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceLine, IsOneJsonObjectInTheDesignedForm) {
  EXPECT_EQ(traceJson(GetParam().line), GetParam().json);
}

// Kept as a float so that the cases carry its rounding: 216000 times this value, multiplied in
// double, is about 3600.00019 and prints as 3600.0002.
const float kSixtieth = 1.0f / 60;

// Times are rounded to four decimals without trailing zeros: one frame gives 0.0167, 123 frames
// give 2.05 and 60 frames a plain 1. Quotes, backslashes and control characters are escaped, while
// Korean text passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, TraceLine,
    ::testing::Values(
        TraceCase{"DesignExample",
                  {123, 123 * static_cast<double>(kSixtieth), LogLevel::Info, "station num:1"},
                  R"({"frame":123,"time":2.05,"level":"info","text":"station num:1"})"},
        TraceCase{
            "AtLoad",
            {0, 0, LogLevel::Warning, "No texture at \"Image/x\"; showing a placeholder"},
            R"({"frame":0,"time":0,"level":"warning","text":"No texture at \"Image/x\"; showing a placeholder"})"},
        TraceCase{"FirstFrame",
                  {1, kSixtieth, LogLevel::Error, "a\\b\nc\td\x01"},
                  R"({"frame":1,"time":0.0167,"level":"error","text":"a\\b\nc\td\u0001"})"},
        TraceCase{
            "WholeSecond",
            {60, 60 * static_cast<double>(kSixtieth), LogLevel::Info,
             "Base1 오브젝트가 Player 와 collision enter."},
            R"({"frame":60,"time":1,"level":"info","text":"Base1 오브젝트가 Player 와 collision enter."})"},
        TraceCase{"AnHourIn",
                  {216000, 216000 * static_cast<double>(kSixtieth), LogLevel::Info, "x"},
                  R"({"frame":216000,"time":3600.0002,"level":"info","text":"x"})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Logs a line with the station number from a frame hook, as the scenario does.
std::vector<std::string> traceOfARun(std::int32_t clockMillisecond, int frames) {
  test::Harness h;
  std::FILE* f = std::tmpfile();
  auto sink = std::make_shared<TraceSink>(f, false);
  h.rt->log().addSink(sink);
  h.rt->clockMillisecondOverride = clockMillisecond;
  auto& p = h.object("ScenarioManager").add<test::Probe>();
  p.startup = [](test::Probe& self) {
    self.log().info("start-up");
    self.random().seed(self.clockMillisecond());
  };
  p.frame = [](test::Probe& self) {
    if (++self.count % 41 == 0) self.log().info("station num:" + std::to_string(self.random().range(0, 9)));
  };
  h.load();
  h.frames(frames);
  h.rt->log().removeSink(sink);
  sink.reset();
  std::vector<std::string> lines;
  std::rewind(f);
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) lines.emplace_back(buf);
  std::fclose(f);
  return lines;
}

TEST(Trace, FrameAndTimeOfALineAreThoseOfTheFrameThatWroteIt) {
  auto lines = traceOfARun(7, 123);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], R"({"frame":0,"time":0,"level":"info","text":"start-up"})"
                      "\n");
  // 41/60 is 0.68333, hence 0.6833. The match stops before the digit, which depends on the
  // generator.
  EXPECT_TRUE(test::contains(lines[1], R"({"frame":41,"time":0.6833,"level":"info","text":"station num:)"))
      << lines[1];
  EXPECT_TRUE(test::contains(lines[3], R"({"frame":123,"time":2.05,"level":"info","text":"station num:)"))
      << lines[3];
}

TEST(Trace, TheSameRunGivesTheSameTrace) {
  auto first = traceOfARun(7, 600);
  // Each run of 600 frames draws 14 numbers, enough for seeds 7 and 8 to part.
  EXPECT_EQ(first, traceOfARun(7, 600));
  EXPECT_NE(first, traceOfARun(8, 600)) << "the seed shows in the trace";
}

// What a trace file holds on disk while the game runs: lines wait in the sink's buffer, but a
// warning or an error goes out at once with all before it, and so does a line that comes more
// than a tenth of a second after the last write-out; a full buffer goes out as it fills.
TEST(Trace, AFileGetsItsLinesAtAWarningAnErrorOrATenthOfASecond) {
  const std::string file = ::testing::TempDir() + "ostwick_trace_" + std::to_string(::getpid()) + ".jsonl";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_TRUE(f);
  double now = 10;
  auto sink = std::make_shared<TraceSink>(f, true, [&] { return now; });
  auto onDisk = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string written, out;  // all lines, and those that should be on disk
  struct Step {
    double at;
    LogLevel level;
    bool goesOut;  // everything written so far is on disk after it
  } steps[] = {{10.0, LogLevel::Info, false},    {10.05, LogLevel::Info, false},
               {10.06, LogLevel::Warning, true}, {10.1, LogLevel::Info, false},
               {10.14, LogLevel::Info, false},   {10.2, LogLevel::Info, true},
               {10.21, LogLevel::Error, true},   {10.25, LogLevel::Info, false}};
  std::uint64_t frame = 0;
  for (const Step& step : steps) {
    now = step.at;
    const LogLine line{++frame, step.at, step.level, "line " + std::to_string(frame)};
    sink->write(line);
    written += traceJson(line) + "\n";
    if (step.goesOut) out = written;
    EXPECT_EQ(onDisk(), out) << "after the line at " << step.at;
  }
  // Lines of one instant past the buffer's size: the file takes them as the buffer fills.
  while (written.size() < 2 * TraceSink::kHeldBytes) {
    const LogLine line{++frame, now, LogLevel::Info, std::string(200, 'x')};
    sink->write(line);
    written += traceJson(line) + "\n";
  }
  EXPECT_GT(onDisk().size(), TraceSink::kHeldBytes);
  std::string cause;
  EXPECT_TRUE(sink->close(cause)) << cause;
  EXPECT_EQ(onDisk(), written);
  std::remove(file.c_str());
}

}  // namespace
}  // namespace ow
