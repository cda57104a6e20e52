#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Font.h"

// The one list of every texture the game loads: resource name (file Image/<name>.png),
// size, channel count and the routine that draws it.
namespace assetgen {

enum class TextureKind { Poster, HorrorPoster, StationSign, Livery, Surface, Placeholder };

struct DrawContext {
  const Fonts& fonts;
  int width;
  int height;
};

using DrawFn = std::function<Canvas(const DrawContext&)>;

struct TextureEntry {
  std::string_view name;
  int width;
  int height;
  int channels;  // 3 = RGB, 4 = RGBA
  TextureKind kind;
  DrawFn draw;
};

const std::vector<TextureEntry>& textureTable();
const TextureEntry* findTexture(std::string_view name);

// Each horror poster takes the place of one normal poster in the same slot.
struct PosterPair {
  std::string_view normal;
  std::string_view horror;
};
const std::vector<PosterPair>& posterPairs();

}  // namespace assetgen
