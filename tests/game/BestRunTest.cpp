// The best run so far: each record on its own, kept on disk whole, read back with care.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/BestRun.h"
#include "game/GameTexts.h"
#include "platform/scene/Files.h"

namespace ow {
namespace {

// Checks how a best run is updated, worded for the title and kept on disk. The time and the ride
// count are separate optionals, so either can improve, be shown or be read back without the other.
// The disk tests write files into a temporary folder named after the process, load them through
// loadBestRun and use a CaptureSink on the log to see which ones gave a warning. The steps below
// share one BestRun, so each expectation depends on the steps before it.
TEST(BestRun, EachRecordIsKeptOnItsOwn) {
  BestRun best;
  const struct Step {
    double seconds;
    std::int32_t rides;
    bool better;
    std::optional<double> fastest;
    std::optional<std::int32_t> fewest;
  } steps[] = {
      {300, 12, true, 300, 12},                              // the first run sets both
      {250, 14, true, 250, 12},                              // faster, more rides: only the time
      {400, 9, true, 250, 9},                                // slower, fewer rides: only the rides
      {250, 9, false, 250, 9},                               // a tie is no record
      {-1, -1, false, 250, 9},                               // nonsense is ignored
      {NAN, 20, false, 250, 9}, {1e300, 20, false, 250, 9},  // beyond a day: no record
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.seconds << " s, " << s.rides << " rides");
    EXPECT_EQ(best.take(s.seconds, s.rides), s.better);
    EXPECT_EQ(best.fastestSeconds, s.fastest);
    EXPECT_EQ(best.fewestRides, s.fewest);
  }
}

TEST(BestRun, TheTitlesLineSaysWhatThereIs) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  EXPECT_EQ(bestRunLine(texts, {}), "No run finished yet.");
  // 247.4 seconds is 4 * 60 + 7, with the fraction not shown; the hours appear in the next case,
  // where 3723 = 3600 + 2 * 60 + 3.
  EXPECT_EQ(bestRunLine(texts, {247.4, 9}), "Best run: out in 4:07, fewest rides 9");
  EXPECT_EQ(bestRunLine(texts, {3723, std::nullopt}), "Best run: out in 1:02:03");
  EXPECT_EQ(bestRunLine(texts, {std::nullopt, 8}), "Best run: fewest rides 8");
  texts.language = Language::Korean;
  EXPECT_EQ(bestRunLine(texts, {}), "아직 완주 기록이 없습니다.");
  EXPECT_EQ(bestRunLine(texts, {247.4, 9}), "최고 기록: 4:07 만에 탈출, 최소 탑승 9회");
  // A clock is never shown negative, however far off the time it is given.
  EXPECT_EQ(clockText(1e300), "277777777:46:40");
  // NaN shows as zero, whereas the huge time above stops at a ceiling: 277777777:46:40 is 1e12
  // seconds.
  EXPECT_EQ(clockText(NAN), "0:00");
}

// Only a small regular file is read: a FIFO would hang the start, /dev/zero fill the memory.
TEST(BestRun, AnythingButASmallRegularFileIsNoRecordAndOneWarningWithTheReason) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("ostwick_bestrun_kinds_" + std::to_string(::getpid()));
  // Makes the test's own folder too, so it has to come before the other entries are put there.
  std::filesystem::create_directories(dir / "folder.json");
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  // The JSON is well formed, with spaces before the closing brace taking it 18 bytes past the
  // limit, so size is the only ground for refusing it.
  std::ofstream(dir / "big.json") << "{\"fewestRides\": 8" << std::string(kMaxBestRunBytes, ' ') << "}";
  const std::pair<const char*, std::string> cases[] = {{"folder.json", "not a regular file"},
                                                       {"fifo.json", "not a regular file"},
                                                       {"zero.json", "not a regular file"},
                                                       {"big.json", largerThan(kMaxBestRunBytes)}};
  for (const auto& [name, cause] : cases) {
    // A new log and sink for each case, so the comparison below proves exactly one warning, with
    // no leftovers from the case before.
    DebugLog log;
    auto capture = std::make_shared<CaptureSink>();
    log.addSink(capture);
    const BestRun got = loadBestRun(dir / name, log);
    EXPECT_FALSE(got.fewestRides) << name;
    EXPECT_EQ(capture->texts(LogLevel::Warning),
              std::vector<std::string>{"The best run at " + (dir / name).string() + " cannot be read (" +
                                       cause + "); starting afresh"});
  }
  // Removes the link to /dev/zero itself, not what it points to.
  std::filesystem::remove_all(dir);
}

TEST(BestRun, SavedComesBackAndABadFileIsNoRecordAtAll) {
  const auto dir = std::filesystem::temp_directory_path() / ("ostwick_bestrun_" + std::to_string(::getpid()));
  DebugLog log;
  auto capture = std::make_shared<CaptureSink>();
  log.addSink(capture);
  std::string error;
  // The "nested" folder does not exist yet, so saving has to create it. 247.25 is exact in binary,
  // which lets the time read back be compared with ==.
  ASSERT_TRUE(saveBestRun(dir / "nested" / "best-run.json", {247.25, 9}, error)) << error;
  const BestRun back = loadBestRun(dir / "nested" / "best-run.json", log);
  EXPECT_EQ(back.fastestSeconds, 247.25);
  EXPECT_EQ(back.fewestRides, 9);

  const struct Case {
    const char* name;
    const char* text;  // null: no file
    // A missing file and the values -5 and 2.5 are passed over silently, while broken JSON, a
    // non-object and a time beyond a day each warn once. In the last case the bad time is dropped
    // and the rides are still kept.
    std::size_t warnings;
    bool fastest, fewest;
  } cases[] = {
      {"missing, as at the first start", nullptr, 0, false, false},
      {"cut off", "{\"fastestSeconds\": 2", 1, false, false},
      {"not an object", "[1]", 1, false, false},
      {"nonsense values", "{\"fastestSeconds\": -5, \"fewestRides\": 2.5}", 0, false, false},
      {"one record", "{\"fewestRides\": 8}", 0, false, true},
      {"a time beyond a day", "{\"fastestSeconds\": 1e300, \"fewestRides\": 8}", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sink is shared by all cases, so without this the warnings would add up from one case to
    // the next.
    capture->clear();
    // The case's name becomes the file's name, so names must be unique and valid in a path; a
    // repeated one could find an earlier case's file where none is expected.
    const auto file = dir / (std::string(c.name) + ".json");
    if (c.text) std::ofstream(file, std::ios::binary) << c.text;
    const BestRun got = loadBestRun(file, log);
    EXPECT_EQ(capture->texts(LogLevel::Warning).size(), c.warnings);
    EXPECT_EQ(got.fastestSeconds.has_value(), c.fastest);
    EXPECT_EQ(got.fewestRides.has_value(), c.fewest);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ow
