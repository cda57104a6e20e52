#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include <fmt/format.h>

#include "game/GameTexts.h"
#include "platform/kit/SettingsStore.h"
#include "platform/scene/DebugLog.h"
#include "platform/scene/Texts.h"

namespace ow {
namespace {

struct Folder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("ostwick_prefs_" + std::to_string(::getpid()) + "_" +
                                testing::UnitTest::GetInstance()->current_test_info()->name());
  ~Folder() { std::filesystem::remove_all(path); }
};

struct Log {
  DebugLog log;
  std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
  Log() { log.addSink(capture); }
  std::size_t warnings() const { return capture->texts(LogLevel::Warning).size(); }
};

// What a fresh start reads from `file`, as the game does at launch: in a process of its own, so
// nothing kept in memory can stand in for what was saved. The values come back as JSON text.
std::string loadedInANewProcess(const std::filesystem::path& file) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    Log l;
    Settings s;
    loadSettings(file, s, l.log);
    const std::string text =
        fmt::format("{} {} {} {} {} {} {} {} {} {} {}", s.lookSensitivity, s.invertLook, s.fieldOfView,
                    s.masterVolume, s.captions, s.touchControlSize, s.screenEdgeMargin, s.renderScale,
                    s.renderScaleChosen, static_cast<int>(s.language), l.warnings());
    const bool ok = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(ok ? 0 : 1);
  }
  ::close(out[1]);
  std::string got;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, std::size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? got : "the loading process failed";
}

TEST(SettingsStore, EverySettingSavedComesBackInANewProcessAndNoTemporaryFileIsLeft) {
  // qemu-user's fork of a process with threads can hang the child before it runs a line.
  if (std::string(OSTWICK_BINARY_RUNNER) != "") GTEST_SKIP() << "a forked child under the emulator may hang";
  Folder dir;
  // Every value away from its default, the render scale chosen by the player.
  Settings s;
  s.lookSensitivity = 2.5f;
  s.invertLook = true;
  s.fieldOfView = 85;
  s.masterVolume = 0.25f;
  s.captions = true;
  s.touchControlSize = 1.3f;
  s.screenEdgeMargin = 0.05f;
  s.language = LanguageChoice::Korean;
  s.renderScale = 0.75f;
  s.renderScaleChosen = true;
  std::string error;
  const auto file = dir.path / "nested" / "settings.json";
  ASSERT_TRUE(saveSettings(file, s, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  EXPECT_EQ(loadedInANewProcess(file), "2.5 true 85 0.25 true 1.3 0.05 0.75 true 2 0");
}

// Every setting of the table, each away from its default (a number at the far end of its
// range, a switch turned, a choice at its last option), comes back from the file as it was
// saved, and a file without it gives its default.
TEST(SettingsStore, EverySettingOfTheTableRoundTripsThroughTheFile) {
  Folder dir;
  for (const SettingField& field : settingFields()) {
    Settings s;
    switch (field.kind) {
      case SettingKind::Number:
        enter(s, field, field.fallback == field.highest ? field.lowest : field.highest);
        break;
      case SettingKind::Switch:
        enterSwitch(s, field, field.fallback == 0);
        break;
      case SettingKind::Choice:
        enter(s, field, static_cast<double>(field.options.size() - 1));
        break;
    }
    if (field.chosen) {
      EXPECT_TRUE(s.*field.chosen) << field.key;
    }
    const auto file = dir.path / (std::string(field.key) + ".json");
    std::string error;
    ASSERT_TRUE(saveSettings(file, s, error)) << error;
    Log l;
    Settings back;
    loadSettings(file, back, l.log);
    EXPECT_EQ(l.warnings(), 0u) << field.key;
    const Settings defaults;
    switch (field.kind) {
      case SettingKind::Number:
        EXPECT_EQ(back.*field.number, s.*field.number) << field.key;
        EXPECT_NE(back.*field.number, defaults.*field.number) << field.key;
        break;
      case SettingKind::Switch:
        EXPECT_EQ(back.*field.flag, s.*field.flag) << field.key;
        EXPECT_NE(back.*field.flag, defaults.*field.flag) << field.key;
        break;
      case SettingKind::Choice:
        EXPECT_EQ(field.choice(back), field.choice(s)) << field.key;
        EXPECT_NE(field.choice(back), field.choice(defaults)) << field.key;
        break;
    }
  }
}

// The README lists the settings screen's rows, in the table's order and by their English labels.
TEST(SettingsStore, TheReadmeListsTheSettingsOfTheTable) {
  Texts texts;
  ASSERT_TRUE(useGameTexts(texts));
  std::ifstream in(std::filesystem::path(OSTWICK_SOURCE_DIR) / "README.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string readme = text.str();
  std::replace(readme.begin(), readme.end(), '\n', ' ');
  const std::string opening = "The settings screen (";
  const std::size_t at = readme.find(opening);
  ASSERT_NE(at, std::string::npos) << "the README has no list of the settings";
  const std::size_t from = at + opening.size();
  const std::string listed = readme.substr(from, readme.find(')', from) - from);
  std::string expected;
  for (const SettingField& field : settingFields()) {
    std::string label = texts.say(Language::English, field.label);
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    expected += (expected.empty() ? "" : ", ") + label;
  }
  EXPECT_EQ(listed, expected);
}

// A scale the machine picked (half size on a software rasteriser) is not the player's: it is
// not saved, so a later start on other hardware picks again; a saved scale out of range is
// brought into it.
TEST(SettingsStore, OnlyAChosenRenderScaleIsKept) {
  Folder dir;
  struct Case {
    const char* name;
    float savedScale;
    bool savedChosen;
    const char* fileText;  // written instead of saving, when set
    float scale;
    bool chosen;
  } cases[] = {
      {"picked by the machine", 0.5f, false, nullptr, 1.0f, false},
      {"chosen at full size", 1.0f, true, nullptr, 1.0f, true},
      {"chosen at half size", 0.5f, true, nullptr, 0.5f, true},
      {"too small in the file", 1.0f, false, "{\"renderScale\": 0.1}", 0.5f, true},
      {"not a number in the file", 1.0f, false, "{\"renderScale\": \"big\"}", 1.0f, false},
  };
  for (const Case& c : cases) {
    const auto file = dir.path / (std::string(c.name) + ".json");
    std::string error;
    if (c.fileText) {
      std::filesystem::create_directories(dir.path);
      std::ofstream(file, std::ios::binary) << c.fileText;
    } else {
      Settings saved;
      saved.renderScale = c.savedScale;
      saved.renderScaleChosen = c.savedChosen;
      ASSERT_TRUE(saveSettings(file, saved, error)) << error;
    }
    Log l;
    Settings back;
    back.renderScale = 0.8f;  // whatever was there is replaced
    back.renderScaleChosen = true;
    loadSettings(file, back, l.log);
    EXPECT_EQ(back.renderScale, c.scale) << c.name;
    EXPECT_EQ(back.renderScaleChosen, c.chosen) << c.name;
  }
}

TEST(SettingsStore, MissingOrCorruptFilesGiveTheDefaultsAndOneWarning) {
  Folder dir;
  std::filesystem::create_directories(dir.path);
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    std::size_t warnings;
  } cases[] = {{"missing", nullptr, 1},
               {"cut off", "{\"fieldOfView\": 9", 1},
               {"not an object", "[1, 2, 3]", 1},
               {"binary", "\x01\x02\xff", 1},
               {"out of range and unknown", "{\"fieldOfView\": 1000, \"other\": 1}", 0},
               {"far out of range", "{\"fieldOfView\": 1e308, \"masterVolume\": -1e400}", 1}};
  for (const Case& c : cases) {
    const auto file = dir.path / (std::string(c.name) + ".json");
    if (c.text) std::ofstream(file, std::ios::binary) << c.text;
    Log l;
    Settings got;
    got.fieldOfView = 55;  // whatever was there is replaced
    loadSettings(file, got, l.log);
    EXPECT_EQ(l.warnings(), c.warnings) << c.name;
    EXPECT_FALSE(got.captions) << c.name;
    EXPECT_EQ(got.fieldOfView, c.warnings ? Settings{}.fieldOfView : settingField("fieldOfView").highest)
        << c.name;
  }
}

// Each value of the wrong type is named, in one warning, and keeps its default; the rest of
// the file still counts.
TEST(SettingsStore, ValuesOfTheWrongTypeAreNamedAndReplacedByTheirDefaults) {
  Log l;
  Settings got;
  readSettings(
      R"({"fieldOfView": "wide", "captions": 1, "invertLook": true, "masterVolume": [0.5], "language": "fr"})",
      "prefs.json", got, l.log);
  ASSERT_EQ(l.warnings(), 1u);
  EXPECT_EQ(
      l.capture->texts(LogLevel::Warning)[0],
      "The settings at prefs.json have values of the wrong type, replaced by their defaults: "
      "fieldOfView (expected a number, found string), masterVolume (expected a number, found array), "
      "captions (expected true or false, found number), language (expected system, en or ko, found \"fr\")");
  EXPECT_EQ(got.language, LanguageChoice::System);
  EXPECT_EQ(got.fieldOfView, Settings{}.fieldOfView);
  EXPECT_EQ(got.masterVolume, Settings{}.masterVolume);
  EXPECT_FALSE(got.captions);
  EXPECT_TRUE(got.invertLook);
}

// Only a regular file is read: a folder, a FIFO (which would wait for a writer for ever), a
// device behind a link (which never ends) or a huge file give the defaults and one warning.
TEST(SettingsStore, AnythingButASmallRegularFileGivesTheDefaultsWithoutReading) {
  Folder dir;
  std::filesystem::create_directories(dir.path);
  const auto folder = dir.path / "folder.json", fifo = dir.path / "fifo.json", zero = dir.path / "zero.json",
             big = dir.path / "big.json";
  std::filesystem::create_directories(folder);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", zero);
  std::ofstream(big) << "{\"captions\": true" << std::string(70 * 1024, ' ') << "}";
  const std::pair<std::filesystem::path, const char*> cases[] = {{folder, "(not a regular file)"},
                                                                 {fifo, "(not a regular file)"},
                                                                 {zero, "(not a regular file)"},
                                                                 {big, "(larger than 65536 bytes)"}};
  for (const auto& [file, cause] : cases) {
    Log l;
    Settings got;
    got.captions = true;
    loadSettings(file, got, l.log);
    ASSERT_EQ(l.warnings(), 1u) << file;
    EXPECT_EQ(l.capture->texts(LogLevel::Warning)[0],
              "The settings at " + file.string() + " cannot be read " + cause + "; using the defaults");
    EXPECT_FALSE(got.captions) << file;
  }
}

TEST(SettingsStore, ATemporaryFileLeftByACutOffSaveIsRemoved) {
  Folder dir;
  std::filesystem::create_directories(dir.path);
  std::ofstream(dir.path / "settings.json") << "{\"captions\": true}";
  std::ofstream(dir.path / "settings.json.tmp") << "{\"capt";
  Log l;
  Settings got;
  loadSettings(dir.path / "settings.json", got, l.log);
  EXPECT_TRUE(got.captions);
  EXPECT_EQ(l.warnings(), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "settings.json.tmp"));
}

TEST(SettingsStore, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  Folder dir;
  std::filesystem::create_directories(dir.path / "settings.json.tmp");  // in the way of the temporary file
  std::ofstream(dir.path / "settings.json") << "{\"captions\": true}";
  std::string error;
  EXPECT_FALSE(saveSettings(dir.path / "settings.json", Settings{}, error));
  EXPECT_EQ(error, (dir.path / "settings.json").string() + ": Is a directory (at " +
                       (dir.path / "settings.json.tmp").string() + ")");
  Log l;
  Settings kept;
  loadSettings(dir.path / "settings.json", kept, l.log);
  EXPECT_TRUE(kept.captions);
}

// The reason given is the failing call's own, not whatever the clean-up after it met.
TEST(SettingsStore, AFolderInPlaceOfTheFileIsReportedWithTheRenamesReason) {
  Folder dir;
  std::filesystem::create_directories(dir.path / "settings.json" / "inside");
  std::string error;
  EXPECT_FALSE(saveSettings(dir.path / "settings.json", Settings{}, error));
  EXPECT_EQ(error, (dir.path / "settings.json").string() + ": Is a directory");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "settings.json.tmp"));
}

// A FIFO would make the save wait for a reader for ever; a link would be written through. The
// test holds the FIFO's reading end open, so that a save writing into it fails at once instead
// of waiting.
TEST(SettingsStore, WhatSitsAtTheTemporaryNameIsReplacedNotWrittenInto) {
  Folder dir;
  std::filesystem::create_directories(dir.path);
  const auto file = dir.path / "settings.json";
  const auto temp = dir.path / "settings.json.tmp";
  const auto target = dir.path / "elsewhere.txt";
  std::ofstream(target) << "untouched";
  for (bool fifo : {true, false}) {
    std::filesystem::remove(temp);
    int reader = -1;
    if (fifo) {
      ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
      reader = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
    } else {
      std::filesystem::create_symlink(target, temp);
    }
    Settings s;
    s.fieldOfView = fifo ? 71 : 72;
    std::string error;
    const bool saved = saveSettings(file, s, error);
    if (reader >= 0) {
      char byte = 0;
      EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
      ::close(reader);
    }
    ASSERT_TRUE(saved) << error;
    Log log;
    Settings back;
    loadSettings(file, back, log.log);
    EXPECT_EQ(back.fieldOfView, s.fieldOfView);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp)));
  }
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "untouched");
}

}  // namespace
}  // namespace ow
