// The game in a real window on a virtual display, driven by real input events as a new player
// meets it: the title screen holds the game until Return, the mouse looks from the first move,
// Escape and a lost focus pause until Continue, and the exit panel plays again or quits.
// Pictures of the screen are taken between the steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "game/RunRecord.h"
#include "platform/ui/imgui/OverlayModel.h"
#include "window/Programs.h"

namespace {

namespace fs = std::filesystem;
using namespace ow::test;

float luminance(const fs::path& png) {
  int w = 0, h = 0, c = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &c, 3);
  if (!px) return -1;
  double sum = 0;
  for (int i = 0; i < w * h; ++i) sum += 0.2126 * px[i * 3] + 0.7152 * px[i * 3 + 1] + 0.0722 * px[i * 3 + 2];
  stbi_image_free(px);
  return float(sum / (w * h) / 255.0);
}

float difference(const fs::path& a, const fs::path& b) {
  int w = 0, h = 0, c = 0, w2 = 0, h2 = 0;
  unsigned char* pa = stbi_load(a.c_str(), &w, &h, &c, 3);
  unsigned char* pb = stbi_load(b.c_str(), &w2, &h2, &c, 3);
  double sum = 0;
  if (pa && pb && w == w2 && h == h2)
    for (int i = 0; i < w * h * 3; ++i) sum += std::abs(int(pa[i]) - int(pb[i]));
  stbi_image_free(pa);
  stbi_image_free(pb);
  return (pa && pb) ? float(sum / (double(w) * h * 3) / 255.0) : -1;
}

// A display, a folder for the player's files and pictures, and the game in a window on them.
class Window : public testing::Test {
 protected:
  void SetUp() override {
    if (!run("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null"))
      FAIL() << "Xvfb, xdotool and ImageMagick's import are needed (scripts/setup installs them)";
    fs::create_directories(dir);
    x = std::make_unique<VirtualDisplay>(90, 640, 360);
    display = x->name();
    setenv("OSTWICK_PREFS", dir.c_str(), 1);  // the player's files stay in the test's folder
  }
  void TearDown() override {
    stop(game);
    x.reset();
    if (!HasFailure() && !std::getenv("OSTWICK_KEEP_PICTURES")) fs::remove_all(dir);
  }
  void open(std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{OSTWICK_BINARY, "--width", "640", "--height", "360", "--quiet"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    game = spawn(argv);
    ASSERT_TRUE(run(
        "xdotool search --sync --onlyvisible --name Ostwick windowactivate --sync >/dev/null 2>&1 || true"));
    pause(4.0);  // the first frames, shaders and textures
    // A loaded machine (a sanitized build beside other tests) may take longer to draw its first
    // frame: every opening shows the station under the title, so wait until the screen is lit.
    for (int i = 0; i < 60 && luminance(shot("0-opening")) < 0.02f; ++i) pause(0.5);
  }
  fs::path shot(const std::string& name) {
    fs::path file = dir / (name + ".png");
    EXPECT_TRUE(run("import -display " + display + " -window root " + file.string()));
    return file;
  }
  // Pictures until the dark exit panel shows (a loaded machine starts the game slowly); the last.
  fs::path untilTheExitPanel(const std::string& name) {
    fs::path picture;
    for (int i = 0; i < 20; ++i) {
      pause(0.5);
      picture = shot(name);
      if (luminance(picture) < 0.1f) break;
    }
    pause(0.5);
    return shot(name);
  }
  // A real click at the centre of a menu's button.
  void click(const ow::Box& b) {
    run("xdotool mousemove " + std::to_string(int(b.centreX())) + " " + std::to_string(int(b.centreY())) +
        " sleep 0.2 click 1");
  }
  const fs::path dir = fs::temp_directory_path() / ("ostwick_window_" + std::to_string(getpid()));
  std::unique_ptr<VirtualDisplay> x;
  std::string display;
  pid_t game = -1;
};

// The pause screen's column: Continue first of four under its title.
const ow::Box kContinue = ow::layoutPanel(640, 360, {48}, 4).buttons.at(0);

TEST_F(Window, TheTitleHoldsTheGameTheMouseLooksAtOnceAndPausesWaitForContinue) {
  open();
  const fs::path title = shot("1-title");
  run("xdotool keydown w");
  pause(1.0);
  run("xdotool keyup w");
  const fs::path held = shot("2-held-under-the-title");

  run("xdotool key Return");
  pause(1.0);
  const fs::path started = shot("3-started");
  pause(0.5);
  const fs::path still = shot("4-still");
  // The mouse before any other input of play: thirty small moves to the right.
  for (int i = 0; i < 30; ++i) run("xdotool mousemove_relative -- 8 0");
  pause(0.8);
  const fs::path looked = shot("5-looked");

  run("xdotool keydown w");
  pause(1.5);
  run("xdotool keyup w");
  pause(0.5);
  const fs::path walked = shot("6-walked");
  run("xdotool key Escape");
  pause(1.0);
  const fs::path paused = shot("7-paused");
  click(kContinue);
  pause(1.0);
  const fs::path resumed = shot("8-continued");

  // Another window takes the focus (the root window here, there being no window manager).
  run("xdotool windowfocus --sync $(xdotool search --maxdepth 0 --name '' | head -1)");
  pause(1.0);
  const fs::path away = shot("9-focus-lost");
  run("xdotool search --onlyvisible --name Ostwick windowfocus --sync");
  pause(1.5);
  const fs::path back = shot("10-focus-back");
  click(kContinue);
  pause(1.0);
  const fs::path again = shot("11-continued-again");

  const float lTitle = luminance(title), lStarted = luminance(started), lWalked = luminance(walked);
  EXPECT_GT(lTitle, 0.03f) << "the station shows under the title";
  EXPECT_LT(difference(title, held), 0.004f) << "under the title the game is held: W walks nowhere";
  EXPECT_GT(lStarted, 1.3f * lTitle) << "Return takes the title away";
  const float noise = difference(started, still);
  EXPECT_GT(difference(still, looked), 3 * noise + 0.01f) << "the first mouse moves turn the view";
  EXPECT_GT(difference(looked, walked), 0.01f) << "walking changes the view";
  EXPECT_LT(luminance(paused), 0.8f * lWalked) << "the pause screen darkens the station";
  EXPECT_GT(luminance(resumed), 0.9f * lWalked) << "after Continue the station shows again";
  EXPECT_LT(difference(walked, resumed), 0.5f * difference(walked, paused) + 0.005f);
  EXPECT_LT(difference(paused, away), 0.01f) << "a lost focus opens the pause screen";
  EXPECT_LT(difference(away, back), 0.01f) << "and it stays when the focus comes back";
  EXPECT_GT(luminance(again), 0.9f * lWalked) << "until Continue";
}

// A copy of the game scene with the player standing in the exit: the run is over at its first
// step, so the exit panel shows at once.
fs::path sceneAtTheExit(const fs::path& dir) {
  std::ifstream in(fs::path(OSTWICK_SOURCE_DIR) / "assets" / "scenes" / "Ostwick.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& o : scene["objects"])
    if (o["name"] == "Player") o["position"] = {10.0, 0.4, 47.0};
  const fs::path file = dir / "at-the-exit.json";
  std::ofstream(file) << scene.dump();
  return file;
}

// The exit panel: its line, the run's summary in four lines, then Play again and Quit.
const ow::PanelLayout kExitPanel =
    ow::layoutPanel(640, 360,
                    {40, ow::RunRecorder::kLineSize, ow::RunRecorder::kLineSize, ow::RunRecorder::kLineSize,
                     ow::RunRecorder::kLineSize},
                    2);

TEST_F(Window, TheExitPanelKeepsThePauseShutPlaysAgainByKeyAndQuitsByClick) {
  const std::string scene = sceneAtTheExit(dir).string();
  open({"--scene", scene});
  run("xdotool key Return");
  const fs::path exit = untilTheExitPanel("1-exit-panel");
  run("xdotool key Escape");
  pause(1.0);
  const fs::path escaped = shot("2-escape-at-the-exit");
  pause(1.0);
  const fs::path later = shot("2-a-second-later");  // the fade behind the panel moves on meanwhile
  run("xdotool key Return");                        // Play again, the panel's first button
  pause(2.5);
  const fs::path playing = shot("3-played-again");
  stop(game);

  open({"--scene", scene});
  run("xdotool key Return");
  untilTheExitPanel("4-exit-panel-again");
  click(kExitPanel.buttons.at(1));
  EXPECT_EQ(awaitExit(game, 5), 0) << "Quit ends the game";
  game = -1;

  EXPECT_LT(difference(exit, escaped), 2 * difference(escaped, later) + 0.005f)
      << "no pause screen opens under the exit panel: Escape changes no more than a second of the fade";
  EXPECT_GT(luminance(playing), 2 * luminance(exit) + 0.02f) << "Play again: the station, playing";
  EXPECT_GT(difference(exit, playing), 0.05f);
}

}  // namespace
