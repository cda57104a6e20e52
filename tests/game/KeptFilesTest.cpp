// What the window keeps for the player between runs beside the best run, the collection of
// anomalies found, and what it keeps of the log: read back with care, counted only for a
// player's run, and never a line that tells what a station holds.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/AnomalyKinds.h"
#include "game/BestRun.h"
#include "game/Collection.h"
#include "game/GameRun.h"
#include "game/GameTexts.h"
#include "game/LogPrivacy.h"
#include "game/PlayerTexts.h"
#include "platform/kit/Host.h"
#include "platform/scene/Texts.h"

namespace ow {
namespace {

namespace fs = std::filesystem;
using test::bot;
using test::GameRun;

// Gives an empty folder under one parent per process, so test processes running side by side do
// not share files. Tests clean up by removing dir.parent_path(), which takes every scratch folder
// of this process with it.
fs::path scratch(const char* name) {
  fs::path dir = fs::temp_directory_path() / ("ostwick_kept_" + std::to_string(::getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Reads the bytes unchanged. A file that cannot be opened comes back as an empty string, not as an
// error.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Collection, SavedComesBackAndAnyStrangeFileIsAnEmptyCollectionWithOneWarning) {
  const fs::path dir = scratch("collection");
  DebugLog log;
  auto capture = std::make_shared<CaptureSink>();
  log.addSink(capture);
  Collection found;
  EXPECT_TRUE(found.add(7));
  EXPECT_TRUE(found.add(0));
  EXPECT_FALSE(found.add(7)) << "once each";
  // Kinds run from 0 to 11, so 12 and -1 are the nearest numbers outside at either end.
  EXPECT_FALSE(found.add(12));
  EXPECT_FALSE(found.add(-1));
  std::string error;
  // The "nested" folder does not exist yet, so saving has to create it.
  ASSERT_TRUE(saveCollection(dir / "nested" / "found.json", found, error)) << error;
  // Added as 7 then 0 but expected as 0, 7: the kinds come back in ascending order.
  EXPECT_EQ(loadCollection(dir / "nested" / "found.json", log).kinds, (std::vector<std::int32_t>{0, 7}));
  EXPECT_TRUE(loadCollection(dir / "none.json", log).kinds.empty());
  EXPECT_EQ(capture->lines.size(), 0u) << "missing is quiet: nothing found yet";

  // One bad entry voids the whole list: [1, 12] must load as empty, not as kind 1. The oversized
  // text is valid JSON followed by spaces, so only its length can rule it out. The last case
  // passes the length 15 to keep the NUL after the 14 visible characters; without it the string
  // would end before the NUL.
  const struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"not JSON", "{\"found\": [1, 2"},
      {"not an object", "[1, 2]"},
      {"no list", "{\"found\": 3}"},
      {"a word in it", "{\"found\": [1, \"two\"]}"},
      {"a kind twice", "{\"found\": [1, 1]}"},
      {"no such kind", "{\"found\": [1, 12]}"},
      {"a huge number", "{\"found\": [99999999999999999999]}"},
      {"a fraction", "{\"found\": [1.5]}"},
      {"more keys", "{\"found\": [1], \"also\": 2}"},
      {"oversized", "{\"found\": [1]}" + std::string(kCollectionFileLimit, ' ')},
      {"a NUL after it", std::string("{\"found\": [1]}\0", 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing per case makes the single warning below belong to this file alone.
    capture->clear();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before it
    // is loaded.
    std::ofstream(dir / "found.json", std::ios::binary) << c.text;
    EXPECT_TRUE(loadCollection(dir / "found.json", log).kinds.empty());
    EXPECT_EQ(capture->texts(LogLevel::Warning).size(), 1u);
  }
  // Not a regular file: a folder, a FIFO (read without waiting for a writer).
  for (const char* kind : {"folder", "fifo"}) {
    SCOPED_TRACE(kind);
    capture->clear();
    const fs::path odd = dir / kind;
    // mkfifo fails if the path already exists, which is why it relies on scratch having emptied
    // the folder.
    if (std::string(kind) == "folder")
      fs::create_directories(odd);
    else
      ASSERT_EQ(::mkfifo(odd.c_str(), 0600), 0);
    EXPECT_TRUE(loadCollection(odd, log).kinds.empty());
    EXPECT_EQ(capture->texts(LogLevel::Warning).size(), 1u);
  }
  fs::remove_all(dir.parent_path());
}

TEST(Collection, TheTitleNamesEachKindFound) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  EXPECT_EQ(tell::collectionLines(texts, {}), std::vector<std::string>{"0 of 12 found"});
  EXPECT_EQ(tell::collectionLines(texts, {4, 7}),
            std::vector<std::string>{"2 of 12 found: red light, a zombie"});
  // The full collection gives the longest text, so it is the case that tests the wrapping.
  std::vector<std::int32_t> all;
  for (std::int32_t k = 0; k < 12; ++k) all.push_back(k);
  const auto lines = tell::collectionLines(texts, all);
  ASSERT_LE(lines.size(), BestRunKeeper::kCollectionLines) << "fits the title's lines";
  std::string joined;
  for (const auto& l : lines) {
    EXPECT_LE(l.size(), 81u) << l;
    // Joining with spaces lets a name that was wrapped between two words still be found whole
    // below.
    joined += l + " ";
  }
  EXPECT_EQ(joined.rfind("12 of 12 found: ", 0), 0u);
  for (const AnomalyKind& k : kAnomalies) {
    EXPECT_NE(joined.find(texts.say(k.name)), std::string::npos) << k.name;
  }
}

// Returns the title's non-empty texts in component order, as the player would read them. The test
// below counts from the end: the record is last and the collection is just before it.
std::vector<std::string> titleTexts(Runtime& rt) {
  std::vector<std::string> out;
  for (const auto& c : rt.scene()->findAnyByName("TitleScreen")->components())
    if (auto* t = dynamic_cast<Text*>(c.get()); t && !t->text.empty())
      out.push_back(Host::of(rt).texts.say(t->text, t->values));
  return out;
}

// A player's run and a bot's: the same run (the perfect bot, answering right), counted only
// for the player. The records are shown to both.
TEST(Collection, OnlyAPlayersRunCountsAndTheTitleShowsWhatWasFound) {
  for (const bool player : {false, true}) {
    SCOPED_TRACE(player ? "a player" : "a bot");
    const fs::path dir = scratch(player ? "player" : "bot");
    {
      // Kind 3 is on disk before the game starts. It shows that the title reads the saved file,
      // and that a run adds to the collection and does not replace it.
      std::string error;
      Collection before;
      before.add(3);
      ASSERT_TRUE(saveCollection(dir / "found.json", before, error));
    }
    GameRun g(bot("perfect", 7));
    // The keeper reads the same run record that the test later checks against, and the last
    // argument alone separates the two passes. It is added before start, so it is in place from
    // the first frame.
    auto keeper = std::make_shared<BestRunKeeper>(dir / "best-run.json", dir / "found.json", g.rt().log(),
                                                  g.session->runRecord(), player);
    g.rt().addStage(keeper);
    ASSERT_TRUE(g.start());
    g.run(1);
    EXPECT_EQ(titleTexts(g.rt()).end()[-2], "1 of 12 found: an extra chair");
    EXPECT_EQ(titleTexts(g.rt()).back(), "No run finished yet.");
    g.run(3600, 1.0 / 60, [&] { return !g.rt().runFinished(); });
    ASSERT_TRUE(g.rt().runFinished());
    // Asks for a few more frames after the finish before the files and the title are looked at.
    g.run(0.1);
    // Works out the result from the visits themselves: the earlier kind 3 plus each anomaly that
    // was answered right. A kind met twice, or kind 3 met again, is counted once because add
    // refuses duplicates.
    Collection expected;
    expected.add(3);
    for (const StationVisit& v : g.session->runRecord()->visits())
      if (v.abnormal && v.right) expected.add(v.kind);
    // If the run had added nothing, the player's and the bot's files would be the same and the
    // comparison below would prove nothing.
    ASSERT_GT(expected.kinds.size(), 1u) << "the run met an anomaly";
    DebugLog quiet;
    const Collection kept = loadCollection(dir / "found.json", quiet);
    if (player) {
      EXPECT_EQ(kept.kinds, expected.kinds);
      EXPECT_TRUE(loadBestRun(dir / "best-run.json", quiet).fastestSeconds);
      EXPECT_EQ(
          titleTexts(g.rt()).end()[-2].rfind(std::to_string(expected.kinds.size()) + " of 12 found: ", 0),
          0u);
    } else {
      EXPECT_EQ(kept.kinds, std::vector<std::int32_t>{3}) << "a bot's run changes nothing";
      EXPECT_FALSE(fs::exists(dir / "best-run.json"));
    }
    fs::remove_all(dir.parent_path());
  }
}

// The same wording can fall on either side depending on who is named: a contact with CanBody or
// Zombie gives the station away, while one with Player does not. The counter, the bare "Determine"
// and the departure do not tell either.
TEST(LogPrivacy, TheLinesThatTellWhatAStationHoldsAndOnlyThose) {
  const struct Case {
    const char* line;
    bool tells;
  } cases[] = {
      {"result:37", true},
      {"##0000SCENARIO ABNORMAL:False", true},
      {"##1111SCENARIO ABNORMAL:True", true},
      {"##2222SCENARIO ABNORMAL:True", true},
      {"abnormal station target:7", true},
      {"normal station", true},
      {"abnomal", true},
      {"normal", true},
      {"RED LIGHT", true},
      {"ScenarioManager.instance.abnormalStation:True", true},
      {"ScenarioManager.instance.abnormalNum:9", true},
      {"collision.sceneBody.name:CanBody", true},
      {"VendingMachine 오브젝트가 CanBody 와 collision stay.", true},
      {"Base1 오브젝트가 Zombie 와 collision enter.", true},
      {"collision.sceneBody.name:Player", false},
      {"Base1 오브젝트가 Player 와 collision stay.", false},
      {"Underway 오브젝트가 Player 와 충돌했습니다.", false},
      {"Determine", false},
      {"station num:3", false},
      {"DEPARTURE_METRO2", false},
      {"No settings at /x; the defaults hold", false},
  };
  // EXPECT lets every row be tried, and the printed line shows which one failed.
  for (const Case& c : cases) EXPECT_EQ(tellsTheAnswer(c.line), c.tells) << c.line;
}

TEST(LogPrivacy, APlayersLogFileTellsNothingOfARunAndIsCutAtItsLimit) {
  const fs::path dir = scratch("log");
  {
    // A whole run with every kind of line: the perfect bot meets the anomalies of its stations.
    GameRun g(bot("perfect", 42));
    // One run feeds two files that differ in the last argument: with false the telling lines are
    // left out, with true they stay. The second file is the control, showing that the run did log
    // such lines.
    ASSERT_TRUE(g.session->keepLogInFile(dir / "last-run.log", false));
    ASSERT_TRUE(g.session->keepLogInFile(dir / "whole.log", true));
    ASSERT_TRUE(g.start());
    g.run(3600, 1.0 / 60, [&] { return !g.rt().runFinished(); });
  }
  // The game's block has ended by here, so the session is gone before its files are read.
  std::ifstream in(dir / "last-run.log");
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines) EXPECT_FALSE(tellsTheAnswer(line)) << line;
  // An empty file would pass the loop above, so a fair number of lines must have been kept.
  EXPECT_GT(lines, 100u);
  const std::string whole = slurp(dir / "whole.log");
  EXPECT_NE(whole.find("abnormal station target:"), std::string::npos);

  // The cap: lines up to the limit, then one saying it was cut, then nothing.
  std::FILE* f = std::fopen((dir / "capped.log").c_str(), "wb");
  ASSERT_TRUE(f);
  {
    // The limit is 100 bytes, while the fifty lines would take 390: ten of 7 bytes and forty of 8,
    // newlines included. The sink's block ends before the file is read back.
    TextSink sink(LogLevel::Info, f, true, "capped.log", 100);
    for (int i = 0; i < 50; ++i) sink.write({0, 0, LogLevel::Info, "line " + std::to_string(i)});
    EXPECT_TRUE(sink.cut());
  }
  const std::string capped = slurp(dir / "capped.log");
  // The closing notice may go past the limit: 100 bytes and its 58 stay under 200, while an uncut
  // log would not.
  EXPECT_LT(capped.size(), 200u);
  EXPECT_EQ(capped.rfind("line 0\nline 1\n", 0), 0u);
  // Searching from size - 2 skips the final newline and finds the one before it, so this is the
  // whole last line. Anything written after the notice would show up here in its place.
  const std::string last = capped.substr(capped.rfind('\n', capped.size() - 2) + 1);
  EXPECT_EQ(last, "[the log was cut here: it reached its limit of 100 bytes]\n");
  fs::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace ow
