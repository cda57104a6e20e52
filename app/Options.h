#pragma once
// The command line of `ostwick`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ow {

struct Options {
  bool headless = false;
  std::string scene = "Ostwick";
  double fps = 60;
  std::optional<double> seconds;
  bool untilExit = false;
  std::optional<std::int32_t> seed;
  std::vector<std::int32_t> rolls;
  std::string autoplay;  // perfect | train1 | train2 | random | idle
  std::string trace;     // file, or "-" for stdout
  std::string screenshot;
  int width = 1280, height = 720;
  // Where the screenshot is taken from instead of the player's eyes: x, y, z, yaw, pitch.
  std::optional<std::vector<float>> camera;
  bool help = false, version = false;
  bool quiet = false;
};

// Parses argv; on a bad option returns nothing and sets `error` to one line naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

}  // namespace ow
