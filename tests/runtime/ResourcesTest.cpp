// Resources by path, from one folder: a file is taken only where its real place, every link
// resolved, lies inside that folder; one that leads out is missing (a placeholder, one warning).
// The same holds when the folder itself is reached through a link (resolved once).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/Assets.h"
#include "platform/scene/DebugLog.h"
#include "platform/scene/Resources.h"

namespace ow {
namespace {

namespace fs = std::filesystem;

TEST(Resources, OnlyFilesWhoseRealPlaceIsInsideTheFolderAreTaken) {
  const fs::path base = fs::temp_directory_path() / ("ostwick_resources_" + std::to_string(::getpid()));
  const fs::path root = base / "assets", outside = base / "assets2", viaLink = base / "game";
  fs::create_directories(root / "Image");
  fs::create_directories(root / "Audio");
  fs::create_directories(outside);
  std::ofstream(root / "Image" / "plain.png") << "png";
  std::ofstream(root / "Audio" / "plain.wav") << "wav";
  std::ofstream(outside / "far.png") << "png";
  std::ofstream(outside / "far.wav") << "wav";
  fs::create_symlink(root / "Image" / "plain.png", root / "Image" / "alias.png");  // stays inside
  fs::create_symlink("/etc/passwd", root / "Image" / "passwd.png");
  fs::create_symlink(outside / "far.png", root / "Image" / "sibling.png");  // "assets2" is not "assets"
  fs::create_symlink(outside, root / "Image" / "linked");
  fs::create_symlink(outside / "far.wav", root / "Audio" / "far.wav");
  fs::create_symlink(root / "Image" / "sibling.png", root / "Image" / "hop.png");  // a link to a link out
  fs::create_symlink(root / "Image", root / "Pictures");                           // a folder inside
  fs::create_symlink(root, viaLink);

  for (const fs::path& folder : {root, viaLink}) {
    SCOPED_TRACE(folder.string());
    DebugLog log;
    auto capture = std::make_shared<CaptureSink>();
    log.addSink(capture);
    Resources res(log);
    res.setRoot(folder);
    struct Case {
      const char* path;
      bool taken;
    } textures[] = {{"Image/plain", true},       {"Image/alias", true},         {"Pictures/plain", true},
                    {"Image/passwd", false},     {"Image/sibling", false},      {"Image/hop", false},
                    {"Image/linked/far", false}, {"Pictures/linked/far", false}};
    for (const Case& c : textures) {
      capture->clear();
      Ref<Texture> t = res.texture(c.path);
      EXPECT_EQ(t->placeholder, !c.taken) << c.path;
      EXPECT_EQ(capture->texts(LogLevel::Warning).size(), c.taken ? 0u : 1u) << c.path;
      if (!c.taken) {
        EXPECT_EQ(capture->texts(LogLevel::Warning)[0],
                  "No texture at \"" + std::string(c.path) +
                      "\" inside the resource folder (a link leads out of it); showing a placeholder");
      }
    }
    // What is read is the file's real place, whichever way the folder was named.
    EXPECT_EQ(res.texture("Image/plain")->file, fs::canonical(root / "Image" / "plain.png").string());
    EXPECT_EQ(res.texture("Image/alias")->file, fs::canonical(root / "Image" / "plain.png").string());
    EXPECT_FALSE(res.clip("Audio/plain")->placeholder);
    capture->clear();
    EXPECT_TRUE(res.clip("Audio/far")->placeholder);
    EXPECT_EQ(
        capture->texts(LogLevel::Warning),
        std::vector<std::string>{"No sound at \"Audio/far\" inside the resource folder (a link leads out "
                                 "of it); it will be silent"});
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace ow
