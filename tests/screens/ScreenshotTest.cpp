// Pictures of the game, measured rather than compared with stored images: the headless game
// renders offscreen with forced rolls and a fixed camera, as the gallery does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<float> rgb;  // 0..1
  float mean(int c, float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) const {
    double sum = 0;
    int n = 0;
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
      for (int x = int(x0 * w); x < int(x1 * w); ++x, ++n) sum += rgb[(y * w + x) * 3 + c];
    return n ? float(sum / n) : 0;
  }
  float luminance() const { return 0.2126f * mean(0) + 0.7152f * mean(1) + 0.0722f * mean(2); }
  float spread() const {
    float m = luminance();
    double sum = 0;
    for (int i = 0; i < w * h; ++i) {
      float l = 0.2126f * rgb[i * 3] + 0.7152f * rgb[i * 3 + 1] + 0.0722f * rgb[i * 3 + 2];
      sum += (l - m) * (l - m);
    }
    return float(std::sqrt(sum / (w * h)));
  }
};

const char* kOverview = "10,1.1,58,0,0";
const char* kPosters = "7.2,1.3,86.5,90,0";

// Runs the game and reads its picture; `kind` < 0 is the first station.
Picture shoot(int kind, const std::string& camera, const std::string& extra = "") {
  static int n = 0;
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("ostwick_shot_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + ".png");
  std::string args =
      kind < 0 ? "--seconds 2"
               : "--autoplay perfect --rolls 0,0," + std::to_string(kind) + " --seed 9 --seconds 104";
  if (!extra.empty()) args = extra;
  std::string cmd = std::string(OSTWICK_BINARY) + " --headless --quiet " + args +
                    (camera.empty() ? "" : " --camera " + camera) +
                    " --width 320 --height 180 --screenshot " + file.string();
  Picture p;
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << "the game failed: " << cmd;
    return p;
  }
  int c = 0;
  unsigned char* px = stbi_load(file.string().c_str(), &p.w, &p.h, &c, 3);
  if (!px) {
    ADD_FAILURE() << "no picture from: " << cmd;
    return p;
  }
  p.rgb.resize(std::size_t(p.w) * p.h * 3);
  for (std::size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = px[i] / 255.0f;
  stbi_image_free(px);
  std::filesystem::remove(file);
  return p;
}

TEST(Screenshot, TheFirstStationIsNeitherBlackNorWashedOut) {
  Picture p = shoot(-1, kOverview);
  ASSERT_EQ(p.w, 320);
  EXPECT_GT(p.luminance(), 0.08f);
  EXPECT_LT(p.luminance(), 0.75f);
  EXPECT_GT(p.spread(), 0.04f) << "a flat picture";
}

TEST(Screenshot, LightsOutIsClearlyDarkerAndRedLightIsRed) {
  Picture normal = shoot(-1, kOverview);
  Picture dark = shoot(0, kOverview);
  Picture red = shoot(4, kOverview);
  ASSERT_GT(normal.w, 0);
  EXPECT_LT(dark.luminance(), 0.6f * normal.luminance());
  EXPECT_GT(red.mean(0), 1.5f * red.mean(1));
  EXPECT_GT(red.mean(0), 1.5f * red.mean(2));
  EXPECT_LT(normal.mean(0), 1.2f * normal.mean(1)) << "the normal station is not red to begin with";
}

TEST(Screenshot, HorrorPostersChangeThePosterRegions) {
  Picture normal = shoot(-1, kPosters);
  Picture horror = shoot(5, kPosters);
  ASSERT_GT(normal.w, 0);
  // The two posters in view: redder and darker than the normal ones.
  for (auto [x0, x1] : {std::pair{0.0f, 0.3f}, std::pair{0.7f, 1.0f}}) {
    float before = normal.mean(1, x0, 0.3f, x1, 0.8f), after = horror.mean(1, x0, 0.3f, x1, 0.8f);
    EXPECT_LT(after, 0.8f * before) << "poster region " << x0;
  }
  // The wall between them stays as it was.
  EXPECT_NEAR(horror.mean(1, 0.4f, 0.3f, 0.6f, 0.8f), normal.mean(1, 0.4f, 0.3f, 0.6f, 0.8f), 0.03f);
}

TEST(Screenshot, TheEndOfAPerfectRunShowsTheExitPanelOverTheFade) {
  Picture end = shoot(-1, "", "--autoplay perfect --until-exit --seed 7");
  ASSERT_GT(end.w, 0);
  EXPECT_LT(end.luminance(), 0.08f) << "the exit fade covers the station";
  // The panel's lines of text (the summary) light up the middle of the black screen.
  EXPECT_GT(end.mean(1, 0.25f, 0.3f, 0.75f, 0.7f), 2 * end.mean(1, 0, 0.85f, 1, 1) + 0.005f);
}

}  // namespace
