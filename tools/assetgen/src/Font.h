#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "Mask.h"

// Text drawn with stb_truetype from the system's DejaVu fonts, with Korean from NanumGothic.
// Sizes are em heights in pixels; text is UTF-8.
namespace assetgen {

class Font {
 public:
  // Throws std::runtime_error naming the file if it is missing or not a font. A character the
  // first font lacks is drawn from the next that has it (`fallbacks`, in order).
  explicit Font(const std::string& path, const std::vector<std::string>& fallbacks = {});
  ~Font();
  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;

  double capHeight(double size) const;
  // Throws std::runtime_error naming the character when no font has it.
  double width(std::string_view text, double size, double tracking = 0.0) const;
  // Renders with the baseline at `baseline` and the pen starting at `x`.
  void render(Mask& m, std::string_view text, double x, double baseline, double size,
              double tracking = 0.0) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct Fonts {
  Font regular;
  Font bold;
  // Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from `dir`, each with its Korean weight
  // (NanumGothic.ttf, NanumGothicBold.ttf) from `koreanDir`.
  static Fonts load(const std::string& dir, const std::string& koreanDir);
};

// The font folders used when the caller names none: OSTWICK_ASSETGEN_FONT_DIR and
// OSTWICK_ASSETGEN_KOREAN_FONT_DIR from the environment, else the folders the build was
// configured with.
std::string defaultFontDir();
std::string defaultKoreanFontDir();

enum class Align { Left, Center, Right };

struct TextStyle {
  const Font* font = nullptr;
  double size = 32;
  Color color{1, 1, 1, 1};
  Align align = Align::Left;
  double tracking = 0.0;  // extra pixels between letters
};

// Draws a line of text whose capitals are vertically centred on `midY`.
void drawText(Canvas& c, const TextStyle& s, std::string_view text, double x, double midY);
// Renders the same placement into a canvas-sized mask, for smearing and other effects.
Mask textMask(const Canvas& c, const TextStyle& s, std::string_view text, double x, double midY);
// The largest size up to `maxSize` at which `text` fits in `maxWidth`.
double fitSize(const Font& f, std::string_view text, double maxWidth, double maxSize, double tracking = 0.0);

}  // namespace assetgen
