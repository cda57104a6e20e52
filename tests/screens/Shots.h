#pragma once
// Pictures of the game, measured rather than compared with stored images: the headless game
// renders offscreen with forced rolls and a fixed camera, as the gallery does.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace ow::test {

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
  float luminance(float x0, float y0, float x1, float y1) const {
    return 0.2126f * mean(0, x0, y0, x1, y1) + 0.7152f * mean(1, x0, y0, x1, y1) +
           0.0722f * mean(2, x0, y0, x1, y1);
  }
  // The brightest pixel's luminance in the rectangle (fractions of the picture).
  float brightest(float x0, float y0, float x1, float y1) const {
    float top = 0;
    for (int y = int(y0 * h); y < int(y1 * h); ++y)
      for (int x = int(x0 * w); x < int(x1 * w); ++x) {
        const float* px = &rgb[(y * w + x) * 3];
        top = std::max(top, 0.2126f * px[0] + 0.7152f * px[1] + 0.0722f * px[2]);
      }
    return top;
  }
  // The luminance below which the share `q` (0..1) of the pixels lies.
  float percentile(float q) const {
    std::vector<float> l(std::size_t(w) * h);
    for (std::size_t i = 0; i < l.size(); ++i)
      l[i] = 0.2126f * rgb[i * 3] + 0.7152f * rgb[i * 3 + 1] + 0.0722f * rgb[i * 3 + 2];
    if (l.empty()) return 0;
    auto at = l.begin() + std::ptrdiff_t(std::clamp(q, 0.0f, 1.0f) * float(l.size() - 1));
    std::nth_element(l.begin(), at, l.end());
    return *at;
  }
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

// Share of the frame whose colour changed plainly between two pictures of the same size: some
// channel moved by more than `step`.
inline double changedShare(const Picture& a, const Picture& b, float step = 0.1f) {
  if (a.w != b.w || a.h != b.h || a.rgb.empty()) return 0;
  std::size_t changed = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    bool differs = false;
    for (int c = 0; c < 3; ++c) differs = differs || std::fabs(a.rgb[i + c] - b.rgb[i + c]) > step;
    changed += differs;
  }
  return double(changed) / double(a.rgb.size() / 3);
}

// Runs of the game to take a picture at the end of.
inline std::string firstStation() { return "--seconds 2"; }
// Station 1 with the anomaly `kind` (the first station is always normal), after the perfect bot
// has been to the vending machine and the underway; with a `kind` < 0 station 1 is normal and
// the bot walks the same way.
inline std::string stationOne(int kind) {
  std::string rolls = kind < 0 ? "0,99" : "0,0," + std::to_string(kind);
  return "--autoplay perfect --rolls " + rolls + " --seed 9 --seconds 104";
}

// Runs the game with `args` and reads its picture; the camera is "x,y,z,yaw,pitch" or empty.
inline Picture shoot(const std::string& args, const std::string& camera, int width = 320, int height = 180) {
  static std::atomic<int> n{0};
  std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("ostwick_shot_" + std::to_string(::getpid()) + "_" + std::to_string(n++) + ".png");
  std::string cmd = std::string(OSTWICK_BINARY) + " --headless --quiet " + args +
                    (camera.empty() ? "" : " --camera " + camera) + " --width " + std::to_string(width) +
                    " --height " + std::to_string(height) + " --screenshot " + file.string();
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

}  // namespace ow::test
