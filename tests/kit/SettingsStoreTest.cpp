#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "platform/kit/SettingsStore.h"
#include "platform/scene/DebugLog.h"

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

TEST(SettingsStore, SavedSettingsComeBackAndNoTemporaryFileIsLeft) {
  Folder dir;
  Settings s;
  s.lookSensitivity = 2.5f;
  s.invertLook = true;
  s.fieldOfView = 85;
  s.masterVolume = 0.25f;
  s.captions = true;
  s.touchControlSize = 1.3f;
  std::string error;
  const auto file = dir.path / "nested" / "settings.json";
  ASSERT_TRUE(saveSettings(file, s, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  Log l;
  Settings back;
  loadSettings(file, back, l.log);
  EXPECT_EQ(l.warnings(), 0u);
  EXPECT_EQ(back.lookSensitivity, 2.5f);
  EXPECT_TRUE(back.invertLook);
  EXPECT_EQ(back.fieldOfView, 85.0f);
  EXPECT_EQ(back.masterVolume, 0.25f);
  EXPECT_TRUE(back.captions);
  EXPECT_EQ(back.touchControlSize, 1.3f);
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
    EXPECT_EQ(got.fieldOfView, c.warnings ? Settings{}.fieldOfView : Settings::kMaxFieldOfView) << c.name;
  }
}

// Each value of the wrong type is named, in one warning, and keeps its default; the rest of
// the file still counts.
TEST(SettingsStore, ValuesOfTheWrongTypeAreNamedAndReplacedByTheirDefaults) {
  Log l;
  Settings got;
  readSettings(R"({"fieldOfView": "wide", "captions": 1, "invertLook": true, "masterVolume": [0.5]})",
               "prefs.json", got, l.log);
  ASSERT_EQ(l.warnings(), 1u);
  EXPECT_EQ(l.capture->texts(LogLevel::Warning)[0],
            "The settings at prefs.json have values of the wrong type, replaced by their defaults: "
            "fieldOfView (expected a number, found string), masterVolume (expected a number, found array), "
            "captions (expected true or false, found number)");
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
  EXPECT_EQ(error, "cannot write " + (dir.path / "settings.json.tmp").string() + ": Is a directory");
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
  EXPECT_EQ(error, "cannot replace " + (dir.path / "settings.json").string() + ": Is a directory");
  EXPECT_FALSE(std::filesystem::exists(dir.path / "settings.json.tmp"));
}

// A FIFO would make the save wait for a reader for ever; a link would be written through.
TEST(SettingsStore, WhatSitsAtTheTemporaryNameIsReplacedNotWrittenInto) {
  Folder dir;
  std::filesystem::create_directories(dir.path);
  const auto file = dir.path / "settings.json";
  const auto temp = dir.path / "settings.json.tmp";
  const auto target = dir.path / "elsewhere.txt";
  std::ofstream(target) << "untouched";
  for (bool fifo : {true, false}) {
    std::filesystem::remove(temp);
    if (fifo)
      ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
    else
      std::filesystem::create_symlink(target, temp);
    Settings s;
    s.fieldOfView = fifo ? 71 : 72;
    std::string error;
    ASSERT_TRUE(saveSettings(file, s, error)) << error;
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
