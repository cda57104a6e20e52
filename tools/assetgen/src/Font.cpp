/*
 * Turns UTF-8 text into pixel coverage by way of stb_truetype. Text is decoded into code points,
 * each is matched to the first loaded face that has it, and the glyphs are then either measured or
 * drawn into a Mask. Measuring and drawing advance by the same rules, so a width taken first can
 * place the text drawn after it. The free functions at the end build on that pair to align, paint
 * and fit a line.
 */
#include "Font.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assetgen {

namespace {

// `info` keeps a pointer into the bytes of `data`, so the two must stay together. Moving a Face
// keeps the vector's buffer and the pointer good; a copy's `info` would still point into the
// original's bytes.
struct Face {
  std::string path;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

// One UTF-8 character from `text` at `i`, which moves past it; a broken sequence reads as U+FFFD.
int nextCodepoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  // The lead byte's high bits give the number of bytes that follow; a stray continuation byte
  // gives -1.
  const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  // A bad or cut-off sequence skips one byte only, so decoding picks up again at the next
  // character.
  if (extra < 0 || i + extra >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
  int cp = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

struct Font::Impl {
  std::vector<Face> faces;  // the font, then the ones that stand in for what it lacks
  double unitsPerEm = 2048.0;
  double capUnits = 1493.0;

  // A character as drawn: the face that has it and its glyph there.
  struct Glyph {
    // Points into `faces`, which must not grow once glyphs are handed out; only the constructor
    // adds to it.
    const Face* face;
    int index;
  };
  // Index 0 is TrueType's missing glyph, so the search goes on to the next face. U+FFFD from
  // broken text is looked up the same way and can throw too.
  Glyph glyph(int cp) const {
    for (const Face& f : faces)
      if (const int g = stbtt_FindGlyphIndex(&f.info, cp); g != 0) return {&f, g};
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    throw std::runtime_error(std::string("no glyph for ") + code + " in " + faces.front().path +
                             (faces.size() > 1 ? " or its stand-ins" : ""));
  }
  std::vector<Glyph> glyphs(std::string_view text) const {
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < text.size();) out.push_back(glyph(nextCodepoint(text, i)));
    return out;
  }
};

namespace {

Face readFace(const std::string& path) {
  Face f;
  f.path = path;
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error("font file not found: " + path + " (install fonts-dejavu-core and fonts-nanum)");
  f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = f.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
    throw std::runtime_error("not a usable TrueType font: " + path);
  }
  return f;
}

}  // namespace

Font::Font(const std::string& path, const std::vector<std::string>& fallbacks)
    : impl_(std::make_unique<Impl>()) {
  impl_->faces.push_back(readFace(path));
  for (const std::string& p : fallbacks) impl_->faces.push_back(readFace(p));
  const stbtt_fontinfo& main = impl_->faces.front().info;
  // The scale for a one-pixel em is 1 / unitsPerEm, so its inverse recovers the font's units.
  impl_->unitsPerEm = 1.0 / stbtt_ScaleForMappingEmToPixels(&main, 1.0f);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Font units run upwards from the baseline, so the top of a flat H is the capital height.
  // Without an H outline the default stays.
  if (stbtt_GetCodepointBox(&main, 'H', &x0, &y0, &x1, &y1)) impl_->capUnits = y1;
}

// Defaulted here, where Impl is complete, as unique_ptr needs that to delete it.
Font::~Font() = default;
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;

double Font::capHeight(double size) const { return size * impl_->capUnits / impl_->unitsPerEm; }

double Font::width(std::string_view text, double size, double tracking) const {
  const std::vector<Impl::Glyph> glyphs = impl_->glyphs(text);
  double w = 0.0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const stbtt_fontinfo& info = glyphs[i].face->info;
    // Taken per glyph, since faces may differ in units per em.
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, glyphs[i].index, &adv, &lsb);
    w += adv * scale;
    if (i + 1 < glyphs.size()) {
      // Kerning pairs exist only within one font; glyph indices from two faces can't be paired.
      if (glyphs[i + 1].face == glyphs[i].face)
        w += stbtt_GetGlyphKernAdvance(&info, glyphs[i].index, glyphs[i + 1].index) * scale;
      w += tracking;
    }
  }
  return w;
}

void Font::render(Mask& m, std::string_view text, double x, double baseline, double size,
                  double tracking) const {
  const std::vector<Impl::Glyph> glyphs = impl_->glyphs(text);
  // The baseline snaps to a whole pixel row, while x keeps its fraction.
  const int base = static_cast<int>(std::floor(baseline + 0.5));
  double pen = x;
  std::vector<unsigned char> bitmap;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const stbtt_fontinfo& info = glyphs[i].face->info;
    const int g = glyphs[i].index;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));
    // A pen at 12.3 draws from column 12 with the outline shifted by 0.3; floor keeps the shift in
    // 0 to 1 for negative positions too.
    const double fx = std::floor(pen);
    const float shift = static_cast<float>(pen - fx);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, g, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0;
    const int gh = y1 - y0;
    // A space has an empty box: nothing is drawn, but the pen still advances below.
    if (gw > 0 && gh > 0) {
      bitmap.assign(static_cast<std::size_t>(gw) * gh, 0);
      stbtt_MakeGlyphBitmapSubpixel(&info, bitmap.data(), gw, gh, gw, scale, scale, shift, 0.0f, g);
      const int ox = static_cast<int>(fx) + x0;
      const int oy = base + y0;
      for (int gy = 0; gy < gh; ++gy) {
        for (int gx = 0; gx < gw; ++gx) {
          const unsigned char v = bitmap[static_cast<std::size_t>(gy) * gw + gx];
          if (v) m.put(ox + gx, oy + gy, v / 255.0f);
        }
      }
    }
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
    pen += adv * scale;
    if (i + 1 < glyphs.size()) {
      if (glyphs[i + 1].face == glyphs[i].face)
        pen += stbtt_GetGlyphKernAdvance(&info, g, glyphs[i + 1].index) * scale;
      pen += tracking;
    }
  }
}

Fonts Fonts::load(const std::string& dir, const std::string& koreanDir) {
  return Fonts{Font(dir + "/DejaVuSans.ttf", {koreanDir + "/NanumGothic.ttf"}),
               Font(dir + "/DejaVuSans-Bold.ttf", {koreanDir + "/NanumGothicBold.ttf"})};
}

std::string defaultFontDir() {
  // A variable set to an empty string counts as unset.
  if (const char* env = std::getenv("OSTWICK_ASSETGEN_FONT_DIR"); env && *env) return env;
  return OSTWICK_ASSETGEN_FONT_DIR;
}

std::string defaultKoreanFontDir() {
  if (const char* env = std::getenv("OSTWICK_ASSETGEN_KOREAN_FONT_DIR"); env && *env) return env;
  return OSTWICK_ASSETGEN_KOREAN_FONT_DIR;
}

Mask textMask(const Canvas& c, const TextStyle& s, std::string_view text, double x, double midY) {
  Mask m(c.width(), c.height());
  const double w = s.font->width(text, s.size, s.tracking);
  double left = x;
  // With x = 100 and a width of 60, centred text starts at 70 and right-aligned text at 40.
  if (s.align == Align::Center) left = x - w / 2;
  if (s.align == Align::Right) left = x - w;
  // Rows count downwards, so the baseline lies half a capital height below `midY`.
  s.font->render(m, text, left, midY + s.font->capHeight(s.size) / 2, s.size, s.tracking);
  return m;
}

void drawText(Canvas& c, const TextStyle& s, std::string_view text, double x, double midY) {
  c.paint(textMask(c, s, text, x, midY), s.color);
}

double fitSize(const Font& f, std::string_view text, double maxWidth, double maxSize, double tracking) {
  const double w = f.width(text, maxSize, tracking);
  if (w <= maxWidth) return maxSize;
  // Advances and kerning scale with size, so without tracking one measurement is enough: 500 wide
  // at size 40 fits 400 at size 32.
  return maxSize * maxWidth / w;
}

}  // namespace assetgen
