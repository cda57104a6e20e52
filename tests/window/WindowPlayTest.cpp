// The game in a real window on a virtual display, driven by real input events: walk, open the
// pause screen with Escape, press Continue. Pictures of the screen are taken between the steps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include <stb/stb_image.h>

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

TEST(WindowPlay, WalkPauseWithEscapeAndContinue) {
  if (!run("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null"))
    FAIL() << "Xvfb, xdotool and ImageMagick's import are needed (scripts/setup installs them)";
  const fs::path dir = fs::temp_directory_path() / ("ostwick_window_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay x(90, 640, 360);
  const std::string& display = x.name();
  setenv("OSTWICK_PREFS", dir.c_str(), 1);  // the player's settings stay in the test's folder
  pid_t game = spawn({OSTWICK_BINARY, "--width", "640", "--height", "360", "--quiet"});
  auto shot = [&](const char* name) {
    fs::path file = dir / name;
    EXPECT_TRUE(run("import -display " + display + " -window root " + file.string()));
    return file;
  };
  ASSERT_TRUE(run(
      "xdotool search --sync --onlyvisible --name Ostwick windowactivate --sync >/dev/null 2>&1 || true"));
  pause(4.0);  // the first frames, shaders and textures
  fs::path start = shot("1-start.png");

  run("xdotool keydown w");
  pause(1.5);
  run("xdotool keyup w");
  pause(0.5);
  fs::path walked = shot("2-walked.png");

  run("xdotool key Escape");
  pause(1.0);
  fs::path paused = shot("3-paused.png");

  // The Continue button: first in the pause screen's column of four under its title.
  ow::PanelLayout layout = ow::layoutPanel(640, 360, {48}, 4);
  ASSERT_EQ(layout.buttons.size(), 4u);
  const auto& b = layout.buttons[0];
  run("xdotool mousemove " + std::to_string(int(b.centreX())) + " " + std::to_string(int(b.centreY())) +
      " sleep 0.2 click 1");
  pause(1.0);
  fs::path resumed = shot("4-continued.png");

  stop(game);

  const float lStart = luminance(start), lWalked = luminance(walked), lPaused = luminance(paused),
              lResumed = luminance(resumed);
  EXPECT_GT(lStart, 0.05f) << "the station shows";
  EXPECT_GT(difference(start, walked), 0.01f) << "walking changes the view";
  EXPECT_LT(lPaused, 0.8f * lWalked) << "the pause screen darkens the station";
  EXPECT_GT(lResumed, 0.9f * lWalked) << "after Continue the station shows again";
  EXPECT_LT(difference(walked, resumed), 0.5f * difference(walked, paused) + 0.005f);
  if (!HasFailure() && !std::getenv("OSTWICK_KEEP_PICTURES")) fs::remove_all(dir);
}

}  // namespace
