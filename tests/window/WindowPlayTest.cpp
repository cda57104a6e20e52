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

// Where the menus' highlight (the one warm colour of the overlay, round the button the keys are
// on) is: the mean row of its pixels in the middle of the screen, or -1 where none shows.
float highlightRow(const fs::path& png) {
  int w = 0, h = 0, c = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &c, 3);
  if (!px) return -1;
  const int warm[3] = {209, 189, 153};
  double rows = 0;
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = w / 4; x < 3 * w / 4; ++x) {
      const unsigned char* p = px + (y * w + x) * 3;
      if (std::abs(p[0] - warm[0]) < 24 && std::abs(p[1] - warm[1]) < 24 && std::abs(p[2] - warm[2]) < 24) {
        rows += y;
        ++n;
      }
    }
  stbi_image_free(px);
  return n >= 40 ? float(rows / n) : -1;
}

// A display, a folder for the player's files and pictures, and the game in a window on them.
// Every step waits for what it needs to see (a lit station, the pause screen, a line in the
// game's log), up to kPatience, and fails naming it; no step waits for a time.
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
  // Starts the game and waits for its first frame and the station lit under the title (every
  // opening shows it); false, with the reason, when either never comes.
  testing::AssertionResult open(std::vector<std::string> extra = {}) {
    log = (dir / ("run-" + std::to_string(++runs) + ".log")).string();
    std::vector<std::string> argv{OSTWICK_BINARY, "--width", "640",   "--height",
                                  "360",          "--quiet", "--log", log};
    argv.insert(argv.end(), extra.begin(), extra.end());
    game = spawn(argv);
    // The render scale is logged with the first frame drawn.
    int ended = -1;
    if (!waitUntil([&] { return linesWith(log, "render scale:") > 0 || !running(game, ended); }))
      return testing::AssertionFailure() << "the game never drew a frame (log " << log << ")";
    if (ended >= 0) {
      game = -1;
      return testing::AssertionFailure() << "the game ended at its start, exit code " << ended;
    }
    run("timeout 60 xdotool search --sync --onlyvisible --name Ostwick windowactivate --sync >/dev/null "
        "2>&1");
    if (!until("0-opening", [](const fs::path& p) { return luminance(p) >= 0.02f; }))
      return testing::AssertionFailure() << "the station never showed under the title";
    return testing::AssertionSuccess();
  }
  fs::path shot(const std::string& name) {
    fs::path file = dir / (name + ".png");
    EXPECT_TRUE(run("import -display " + display + " -window root " + file.string()));
    return file;
  }
  // Pictures until one shows what `seen` looks for; false if none did within kPatience. The
  // last picture is at `name`.
  bool until(const std::string& name, const std::function<bool(const fs::path&)>& seen) {
    return waitUntil([&] { return seen(shot(name)); });
  }
  // Pictures until three in a row are alike: the view has come to rest (a turn or a walk ended,
  // a menu opened). The last of them.
  fs::path still(const std::string& name) {
    fs::path last = shot(name + "-a"), now;
    int alike = 0;
    const bool rested = waitUntil([&] {
      now = shot(name);
      alike = difference(last, now) < 0.003f ? alike + 1 : 0;
      fs::copy_file(now, last, fs::copy_options::overwrite_existing);
      return alike >= 2;
    });
    EXPECT_TRUE(rested) << "the view at " << name << " never came to rest";
    return now;
  }
  // Proof that the game has taken every input sent so far and drawn frames after them: the
  // menu's highlight is held up to its first button, down off it and up again, each move seen
  // on the screen (keys are taken in the order sent; a key is held until its move shows, as a
  // tap can fall between two frames). The menu is left as it began, its first button lit.
  testing::AssertionResult menuAnswers(const std::string& name) {
    auto hold = [&](const char* key, const std::function<bool(float)>& seen) {
      run(std::string("xdotool keydown ") + key);
      const bool ok = until(name, [&](const fs::path& p) { return seen(highlightRow(p)); });
      run(std::string("xdotool keyup ") + key);
      return ok;
    };
    float first = -1;
    if (!hold("Up", [&](float y) { return (first = y) >= 0; }))
      return testing::AssertionFailure() << "the menu never lit a button (" << name << ")";
    if (!hold("Down", [&](float y) { return y > first + 8; }))
      return testing::AssertionFailure() << "the menu's highlight never went down (" << name << ")";
    if (!hold("Up", [&](float y) { return y >= 0 && std::abs(y - first) < 4; }))
      return testing::AssertionFailure() << "the menu's highlight never came back up (" << name << ")";
    return testing::AssertionSuccess();
  }
  // The dark exit panel, once the run has logged its end.
  testing::AssertionResult exitPanel(const std::string& name, fs::path& picture) {
    if (!waitUntil([&] { return linesWith(log, "ExitTrigger") > 0; }))
      return testing::AssertionFailure() << "the run never reached the exit (log " << log << ")";
    if (!until(name, [](const fs::path& p) { return luminance(p) < 0.1f; }))
      return testing::AssertionFailure() << "the exit panel never showed";
    picture = still(name);
    return testing::AssertionSuccess();
  }
  // A real click at the centre of a menu's button, once the pointer is there.
  void click(const ow::Box& b) {
    run("timeout 10 xdotool mousemove --sync " + std::to_string(int(b.centreX())) + " " +
        std::to_string(int(b.centreY())));
    run("xdotool click 1");
  }
  const fs::path dir = fs::temp_directory_path() / ("ostwick_window_" + std::to_string(getpid()));
  std::unique_ptr<VirtualDisplay> x;
  std::string display;
  std::string log;
  int runs = 0;
  pid_t game = -1;
};

// The pause screen's column: Continue first of four under its title.
const ow::Box kContinue = ow::layoutPanel(640, 360, {48}, 4).buttons.at(0);

TEST_F(Window, TheTitleHoldsTheGameTheMouseLooksAtOnceAndPausesWaitForContinue) {
  ASSERT_TRUE(open());
  ASSERT_TRUE(menuAnswers("1-title-menu"));
  const fs::path title = still("1-title");
  const float lTitle = luminance(title);
  EXPECT_GT(lTitle, 0.03f) << "the station shows under the title";
  // W held down while the title's menu is seen to take keys: the game has had W for frames.
  run("xdotool keydown w");
  const bool answered = menuAnswers("2-held-menu");
  run("xdotool keyup w");
  ASSERT_TRUE(answered);
  const fs::path held = still("2-held-under-the-title");
  EXPECT_LT(difference(title, held), 0.004f) << "under the title the game is held: W walks nowhere";

  run("xdotool key Return");
  ASSERT_TRUE(until("3-started", [&](const fs::path& p) { return luminance(p) > 1.3f * lTitle; }))
      << "Return never took the title away";
  const fs::path started = still("3-started");
  const fs::path steady = shot("4-still");
  const float noise = difference(started, steady);
  // The mouse before any other input of play: thirty small moves to the right.
  for (int i = 0; i < 30; ++i) run("xdotool mousemove_relative -- 8 0");
  EXPECT_TRUE(until("5-looking", [&](const fs::path& p) {
    return difference(steady, p) > 3 * noise + 0.01f;
  })) << "the first mouse moves never turned the view";
  const fs::path looked = still("5-looked");

  // Walks until the view has changed, then stops.
  run("xdotool keydown w");
  const bool walking = until("6-walking", [&](const fs::path& p) { return difference(looked, p) > 0.02f; });
  run("xdotool keyup w");
  EXPECT_TRUE(walking) << "walking never changed the view";
  const fs::path walked = still("6-walked");
  const float lWalked = luminance(walked);

  run("xdotool key Escape");
  EXPECT_TRUE(until("7-pausing", [&](const fs::path& p) { return luminance(p) < 0.8f * lWalked; }))
      << "the pause screen never darkened the station";
  ASSERT_TRUE(menuAnswers("7-paused-menu"));
  const fs::path paused = still("7-paused");
  click(kContinue);
  EXPECT_TRUE(until("8-continuing", [&](const fs::path& p) { return luminance(p) > 0.9f * lWalked; }))
      << "after Continue the station never showed again";
  const fs::path resumed = still("8-continued");
  EXPECT_LT(difference(walked, resumed), 0.5f * difference(walked, paused) + 0.005f);

  // Another window takes the focus (the root window here, there being no window manager).
  run("timeout 60 xdotool windowfocus --sync $(xdotool search --maxdepth 0 --name '' | head -1)");
  EXPECT_TRUE(until("9-focus-lost", [&](const fs::path& p) { return difference(paused, p) < 0.02f; }))
      << "a lost focus never opened the pause screen";
  run("timeout 60 xdotool search --onlyvisible --name Ostwick windowfocus --sync");
  // The keys reach the game again: the focus is back, and the menu it answers with is the pause
  // screen's, still there.
  ASSERT_TRUE(menuAnswers("10-focus-back-menu"));
  const fs::path back = still("10-focus-back");
  EXPECT_LT(difference(paused, back), 0.01f) << "the pause screen stays when the focus comes back";
  click(kContinue);
  EXPECT_TRUE(until("11-continued-again", [&](const fs::path& p) { return luminance(p) > 0.9f * lWalked; }))
      << "Continue never brought the station back";
}

// A copy of the game scene with the player standing in the exit: the run is over at its first
// step, so the exit panel shows at once, over a screen that stays still (no fade behind it).
fs::path sceneAtTheExit(const fs::path& dir) {
  std::ifstream in(fs::path(OSTWICK_SOURCE_DIR) / "assets" / "scenes" / "Ostwick.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (auto& o : scene["objects"]) {
    if (o["name"] == "Player") o["position"] = {10.0, 0.4, 47.0};
    if (o.contains("components"))
      for (auto& c : o["components"])
        if (c["kind"] == "ExitManager") c["fields"]["fadeDuration"] = 0;
  }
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
  ASSERT_TRUE(open({"--scene", scene}));
  run("xdotool key Return");
  fs::path shown;
  ASSERT_TRUE(exitPanel("1-exit-panel", shown));
  ASSERT_TRUE(menuAnswers("1-exit-panel-menu"));
  const fs::path exit = still("1-exit-panel");
  run("xdotool key Escape");
  // Taken after the Escape: the panel's own menu still answers, and nothing else came up.
  ASSERT_TRUE(menuAnswers("2-escape-menu"));
  const fs::path escaped = still("2-escape-at-the-exit");
  EXPECT_LT(difference(exit, escaped), 0.002f) << "no pause screen opens under the exit panel";
  run("xdotool key Return");  // Play again, the panel's first button
  EXPECT_TRUE(waitUntil([&] { return linesWith(log, "result:") >= 2; }))
      << "Play again never began a new run";
  EXPECT_TRUE(until("3-played-again", [&](const fs::path& p) {
    return luminance(p) > 2 * luminance(exit) + 0.02f;
  })) << "Play again: the station, playing";
  EXPECT_GT(difference(exit, dir / "3-played-again.png"), 0.05f);
  stop(game);

  ASSERT_TRUE(open({"--scene", scene}));
  run("xdotool key Return");
  ASSERT_TRUE(exitPanel("4-exit-panel-again", shown));
  click(kExitPanel.buttons.at(1));
  EXPECT_EQ(awaitExit(game, kPatience), 0) << "Quit ends the game";
  game = -1;
}

}  // namespace
