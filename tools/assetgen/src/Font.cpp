/*
 * Loads TrueType fonts, measures lines of text and rasterises them into coverage masks that are
 * then painted in a colour. Placement measures the line first, turns alignment and vertical centre
 * into a pen start and baseline, and then renders. Measuring and rendering step the pen by the
 * same rule, so a change to advance, kerning or tracking must be made in both or aligned text will
 * shift.
 */
#include "Font.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

struct Font::Impl {
  // The stb font info keeps a pointer into these bytes, so they must stay unchanged and live as
  // long as info does.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  double unitsPerEm = 2048.0;
  double capUnits = 1493.0;
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("font file not found: " + path + " (install fonts-dejavu-core)");
  impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (impl_->data.empty() || offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
    throw std::runtime_error("not a usable TrueType font: " + path);
  }
  // The scale for a one-pixel em is the reciprocal of the font's units per em.
  impl_->unitsPerEm = 1.0 / stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The top of a capital H above the baseline serves as the cap height in font units; the default
  // stays if the glyph has no box.
  if (stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1)) impl_->capUnits = y1;
}

// Defined here because Impl is incomplete in the header. Moving transfers only the pointer, so the
// font bytes keep their address; a moved-from Font must not be measured or rendered with.
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

double Font::capHeight(double size) const { return size * impl_->capUnits / impl_->unitsPerEm; }

double Font::width(std::string_view text, double size, double tracking) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(size));
  double w = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Going through unsigned char keeps bytes above 127 from becoming negative code points.
    const int cp = static_cast<unsigned char>(text[i]);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cp, &adv, &lsb);
    w += adv * scale;
    // Kerning and tracking belong to gaps between letters, so nothing is added after the last one
    // and centred text stays centred.
    if (i + 1 < text.size()) {
      w += stbtt_GetCodepointKernAdvance(&impl_->info, cp, static_cast<unsigned char>(text[i + 1])) * scale;
      w += tracking;
    }
  }
  return w;
}

void Font::render(Mask& m, std::string_view text, double x, double baseline, double size,
                  double tracking) const {
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(size));
  const int base = static_cast<int>(std::floor(baseline + 0.5));
  double pen = x;
  std::vector<unsigned char> glyph;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    // The whole part of the pen places the bitmap and the fraction is rasterised into the glyph:
    // 10.75 gives column 10 and shift 0.75. The baseline is rounded to a whole row instead.
    const double fx = std::floor(pen);
    const float shift = static_cast<float>(pen - fx);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&impl_->info, cp, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0;
    const int gh = y1 - y0;
    // A space has an empty box; it draws nothing but still advances the pen below.
    if (gw > 0 && gh > 0) {
      glyph.assign(static_cast<std::size_t>(gw) * gh, 0);
      stbtt_MakeCodepointBitmapSubpixel(&impl_->info, glyph.data(), gw, gh, gw, scale, scale, shift, 0.0f,
                                        cp);
      const int ox = static_cast<int>(fx) + x0;
      const int oy = base + y0;
      for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
          const unsigned char v = glyph[static_cast<std::size_t>(gy) * gw + gx];
          if (v) m.put(ox + gx, oy + gy, v / 255.0f);
        }
      }
    }
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cp, &adv, &lsb);
    pen += adv * scale;
    if (i + 1 < text.size()) {
      pen += stbtt_GetCodepointKernAdvance(&impl_->info, cp, static_cast<unsigned char>(text[i + 1])) * scale;
      pen += tracking;
    }
  }
}

Fonts Fonts::load(const std::string& dir) {
  return Fonts{Font(dir + "/DejaVuSans.ttf"), Font(dir + "/DejaVuSans-Bold.ttf")};
}

std::string defaultFontDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("OSTWICK_ASSETGEN_FONT_DIR"); env && *env) return env;
  return OSTWICK_ASSETGEN_FONT_DIR;
}

Mask textMask(const Canvas& c, const TextStyle& s, std::string_view text, double x, double midY) {
  Mask m(c.width(), c.height());
  // The style's font is dereferenced here, and its default is null, so callers must set it.
  const double w = s.font->width(text, s.size, s.tracking);
  double left = x;
  if (s.align == Align::Center) left = x - w / 2;
  if (s.align == Align::Right) left = x - w;
  // Capitals rise from the baseline, so it sits half a cap height below midY: midY 100 and cap
  // height 24 give 112.
  s.font->render(m, text, left, midY + s.font->capHeight(s.size) / 2, s.size, s.tracking);
  return m;
}

void drawText(Canvas& c, const TextStyle& s, std::string_view text, double x, double midY) {
  c.paint(textMask(c, s, text, x, midY), s.color);
}

double fitSize(const Font& f, std::string_view text, double maxWidth, double maxSize, double tracking) {
  const double w = f.width(text, maxSize, tracking);
  // Without tracking, width is proportional to size, so one measurement is enough: 400 wide at
  // size 48 with a limit of 300 gives 36.
  if (w <= maxWidth) return maxSize;
  return maxSize * maxWidth / w;
}

}  // namespace assetgen
