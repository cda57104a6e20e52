#pragma once
// The station's lamp light and ambient occlusion, baked into a volume of light cells: each
// cell holds, for each of three lamp groups, the light its lamps throw there (their falloff,
// the shade of the fitting, and the shadows of the station's solid boxes), and in the fourth
// channel how open the place is to the ambient light. The game multiplies each group by the
// live colour of its lamps, so lamps switched off go dark and recoloured lamps tint their light.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Canvas.h"

namespace assetgen {

struct BakeBox {
  std::array<double, 3> lo{}, hi{};
};

struct BakeLamp {
  int group = 0;  // 0 to 2: the channel its light goes into
  std::array<double, 3> at{};
  double intensity = 1, range = 12;
  double width = 0;  // the fitting's length along x: a long lamp casts soft shadow edges
};

struct LightScene {
  std::array<double, 3> origin{}, size{1, 1, 1};  // the volume's low corner and extent, in metres
  std::array<int, 3> cells{1, 1, 1};              // cells along x, y and z
  std::vector<BakeLamp> lamps;
  std::vector<BakeBox> boxes;  // what casts shadows and closes in corners
};

// Reads the station's light description: one item a line, `#` starts a comment,
//   volume OX OY OZ SX SY SZ NX NY NZ
//   lamp GROUP X Y Z INTENSITY RANGE WIDTH
//   box LX LY LZ HX HY HZ
// Throws std::runtime_error naming the line for anything else.
LightScene parseLightScene(std::string_view text);

// Light stored as sqrt(light / kBakeScale), so dim light keeps its steps fine.
inline constexpr double kBakeScale = 4.0;

// The volume as a picture: layers along y side by side, each NX cells wide and NZ rows high
// (cell x, row z of layer y is picture column NX * y + x, row z counted from the bottom). Side by
// side the picture stays within the 2048 a side every GLES 3 driver takes.
Canvas bakeLightVolume(const LightScene& scene);

}  // namespace assetgen
