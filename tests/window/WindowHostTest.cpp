// The window's side of a run, turned one step at a time as a browser's frame callback turns it,
// and the heap the windowed game runs with, read from the game itself.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/Session.h"
#include "app/WindowRun.h"
#include "platform/scene/DebugLog.h"
#include "platform/window/sdl/RenderStage.h"
#include "support/OwnHeap.h"

namespace ow {
namespace {

namespace fs = std::filesystem;

struct OffscreenWindow : ::testing::Test {
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
  }
  void TearDown() override {
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("ALSOFT_DRIVERS");
    fs::remove_all(dir);
  }
  const fs::path dir = fs::temp_directory_path() / ("ostwick_host_" + std::to_string(::getpid()));
};

TEST_F(OffscreenWindow, EachStepRunsAndShowsOneFrameAndTheHostClosesOnce) {
  Options options;
  options.width = 160;
  options.height = 90;
  options.quiet = true;
  options.screenshot = (dir / "last.png").string();
  Session session(options, findGamePaths(OSTWICK_BINARY));
  WindowHost host(session, options);
  ASSERT_TRUE(host.open());
  Runtime& rt = session.runtime();
  auto log = std::make_shared<CaptureSink>();
  rt.log().addSink(log);
  const RenderStage* stage = rt.stage<RenderStage>();
  ASSERT_NE(stage, nullptr);
  for (int i = 1; i <= 5; ++i) {
    ASSERT_EQ(host.step(), WindowHost::Turn::Drawn);
    EXPECT_EQ(rt.time().frame, static_cast<std::uint64_t>(i));
    EXPECT_EQ(stage->framesShown(), static_cast<std::uint64_t>(i))
        << "a step shows its frame before it returns";
  }
  // The render scale follows the frame time, and the log says where it starts.
  std::vector<std::string> scales;
  for (const std::string& line : log->texts())
    if (line.rfind("render scale: ", 0) == 0) scales.push_back(line);
  ASSERT_EQ(scales.size(), 1u);
  EXPECT_EQ(scales[0].substr(0, 18), "render scale: 1.00");

  std::string error;
  const fs::path picture = dir / "now.png";
  ASSERT_TRUE(host.capture(picture.string(), 64, 36, error)) << error;
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(picture.c_str(), &w, &h, &n)) << "not a picture";
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 36);
  EXPECT_EQ(stage->framesShown(), 5u) << "a capture draws offscreen, not into the window";

  EXPECT_EQ(host.close(), kExitDone);
  EXPECT_TRUE(stbi_info((dir / "last.png").c_str(), &w, &h, &n)) << "closing writes the picture asked for";
  EXPECT_EQ(w, 160);
  EXPECT_EQ(host.step(), WindowHost::Turn::Ended) << "a closed host runs nothing";
  EXPECT_EQ(rt.time().frame, 5u);
  EXPECT_EQ(host.close(), kExitDone);
}

// The game's own report of a windowed run (its frame log): every thread, the driver's and the
// sound mixer's too, takes from the one heap the program sets up at its start.
TEST_F(OffscreenWindow, TheWindowedGameRunsWithOneHeap) {
  if (!OSTWICK_OWN_HEAP) GTEST_SKIP() << "the heap is the sanitiser's or another C library's";
  const fs::path log = dir / "frames.txt";
  const std::string command = "XDG_CONFIG_HOME=" + (dir / "config").string() +
                              " OSTWICK_FRAME_LOG=" + log.string() + " " + OSTWICK_BINARY_RUNNER + " " +
                              OSTWICK_BINARY + " --quiet --width 160 --height 90 --seconds 1 >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::map<std::string, long> figures;
  std::ifstream in(log);
  for (std::string key; in >> key;) {
    if (key == "frame_ms") {
      in.ignore(64, '\n');
      continue;
    }
    in >> figures[key];
  }
  EXPECT_GT(figures["frames"], 0) << "the run showed no frame";
  EXPECT_EQ(figures["heaps"], 1);
}

}  // namespace
}  // namespace ow
