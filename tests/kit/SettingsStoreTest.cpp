#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  } cases[] = {
      {"missing", nullptr, 1},
      {"cut off", "{\"fieldOfView\": 9", 1},
      {"not an object", "[1, 2, 3]", 1},
      {"binary", "\x01\x02\xff", 1},
      {"out of range and wrong types", "{\"fieldOfView\": 1000, \"captions\": \"yes\", \"other\": 1}", 0}};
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

TEST(SettingsStore, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
  Folder dir;
  std::filesystem::create_directories(dir.path / "settings.json.tmp");  // in the way of the temporary file
  std::ofstream(dir.path / "settings.json") << "{\"captions\": true}";
  std::string error;
  EXPECT_FALSE(saveSettings(dir.path / "settings.json", Settings{}, error));
  EXPECT_FALSE(error.empty());
  Log l;
  Settings kept;
  loadSettings(dir.path / "settings.json", kept, l.log);
  EXPECT_TRUE(kept.captions);
}

}  // namespace
}  // namespace ow
