/*
 * Draws decorative motifs on a canvas: rays, stars, eyes, lettering effects, stains and a
 * finishing pass. Each motif is layered from simpler canvas shapes or text masks, with later paint
 * covering earlier paint, so the order of calls within a function shapes the picture. Random
 * motifs start their own generator from the given seed, and adding, removing or reordering draws
 * changes the values that follow.
 */
#include "Motifs.h"

#include <cmath>
#include <vector>

#include "Mask.h"
#include "Noise.h"

namespace assetgen {

void sunRays(Canvas& c, double cx, double cy, int count, double length, Color col) {
  for (int i = 0; i < count; ++i) {
    const double a0 = dm::kTwoPi * i / count;
    // Each wedge fills half of its step, leaving an equal gap: 12 rays are 15 degrees wide with 15
    // degrees between them.
    const double a1 = a0 + dm::kPi / count;
    c.polygon({{cx, cy},
               {cx + length * dm::cos(a0), cy + length * dm::sin(a0)},
               {cx + length * dm::cos(a1), cy + length * dm::sin(a1)}},
              col);
  }
}

void sparkle(Canvas& c, double cx, double cy, double r, Color col) {
  // The inner corners lie close to the centre on the diagonals, which pinches the star into four
  // points; r = 50 puts them 11 pixels out on each axis.
  const double k = r * 0.22;
  c.polygon({{cx, cy - r},
             {cx + k, cy - k},
             {cx + r, cy},
             {cx + k, cy + k},
             {cx, cy + r},
             {cx - k, cy + k},
             {cx - r, cy},
             {cx - k, cy - k}},
            col);
}

void shadowText(Canvas& c, const TextStyle& s, std::string_view text, double x, double midY, Color shadow,
                double offset) {
  const Mask m = textMask(c, s, text, x, midY);
  // The shadow goes down first so the sharp text covers it. The casts drop any fraction of the
  // offset.
  c.paint(m.blurred(2), shadow, static_cast<int>(offset), static_cast<int>(offset));
  c.paint(m, s.color);
}

void drawEye(Canvas& c, double cx, double cy, double w, double h, Color iris, bool bloodshot,
             std::uint32_t seed) {
  // The almond is the overlap of two large circles; approximate it with a polygon.
  std::vector<Point> almond;
  const int n = 24;
  for (int i = 0; i <= n; ++i) {
    const double t = -1.0 + 2.0 * i / n;
    almond.push_back({cx + t * w / 2, cy - (1.0 - t * t) * h / 2});
  }
  // The lower edge runs back from right to left and skips both corners, which the upper edge
  // already added, so the outline closes without duplicate points.
  for (int i = n - 1; i > 0; --i) {
    const double t = -1.0 + 2.0 * i / n;
    almond.push_back({cx + t * w / 2, cy + (1.0 - t * t) * h / 2});
  }
  // Dark socket around it.
  c.ellipse(cx, cy, w * 0.62, h * 0.85, {0.05, 0.0, 0.0, 0.75});
  const Color sclera = bloodshot ? Color{0.86, 0.78, 0.70, 1} : Color{0.96, 0.96, 0.94, 1};
  c.polygon(almond, sclera);
  if (bloodshot) {
    Rng rng(seed);
    for (int v = 0; v < 14; ++v) {
      // Veins alternate between the two sides, start near a corner and wander towards the middle
      // in five short steps. They are drawn before the iris so that it covers any inner ends it
      // meets.
      const double side = v % 2 ? 1.0 : -1.0;
      double x = cx + side * w * rng.range(0.28, 0.48);
      double y = cy + rng.range(-0.25, 0.25) * h;
      std::vector<Point> vein{{x, y}};
      for (int s = 0; s < 5; ++s) {
        x -= side * w * rng.range(0.02, 0.06);
        y += rng.range(-0.06, 0.06) * h;
        vein.push_back({x, y});
      }
      c.polyline(vein, std::max(1.0, w * 0.006), {0.75, 0.05, 0.05, 0.8});
    }
  }
  // The iris is sized from the eye's height, not its width: h = 100 gives a radius of 42, slightly
  // less than the almond's half-height of 50.
  const double ir = h * 0.42;
  const double ix = cx + w * 0.06;
  c.circle(ix, cy, ir, iris);
  c.ring(ix, cy, ir * 0.92, ir * 0.16, scaled(iris, 0.5));
  c.circle(ix, cy, ir * 0.45, {0.01, 0.0, 0.0, 1});
  c.circle(ix - ir * 0.35, cy - ir * 0.35, ir * 0.16, {1, 1, 1, 0.85});
  // Lid line.
  std::vector<Point> lid(almond.begin(), almond.begin() + n + 1);
  // The first n + 1 almond points are the upper edge from corner to corner, so the lid line
  // depends on the order in which the outline was built.
  c.polyline(lid, std::max(2.0, h * 0.06), {0.02, 0.0, 0.0, 1});
}

void drips(Canvas& c, double x0, double x1, double y, int count, double maxLen, double width, Color col,
           std::uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(x0, x1);
    const double u1 = rng.uniform();
    const double u2 = rng.uniform();
    // Multiplying two random values makes long drips rarer, while the 0.2 sets a minimum: with
    // both at 0.5 and maxLen 100 the length is 40.
    const double len = maxLen * (0.2 + 0.8 * u1 * u2);
    const double wd = width * rng.range(0.5, 1.2);
    c.roundRect(x - wd / 2, y - wd / 2, x + wd / 2, y + len, wd / 2, col);
    // The bead's radius of 0.85 widths exceeds the streak's half-width, so the drip ends in a
    // swollen drop.
    c.circle(x, y + len, wd * 0.85, col);
  }
}

void smearedText(Canvas& c, const TextStyle& s, std::string_view text, double x, double midY,
                 std::uint32_t seed) {
  const Mask m = textMask(c, s, text, x, midY);
  // The longest run follows the text size, so size 50 allows about 80 rows. The darker smear and
  // halo are painted before the crisp text to keep it readable.
  const int run = static_cast<int>(s.size * 1.6);
  c.paint(m.smearedDown(run, seed), scaled(s.color, 0.55));
  c.paint(m.blurred(3), withAlpha(scaled(s.color, 0.4), 0.8), static_cast<int>(s.size * 0.08),
          -static_cast<int>(s.size * 0.05));
  c.paint(m, s.color);
}

void splatter(Canvas& c, double cx, double cy, double radius, Color col, std::uint32_t seed) {
  Rng rng(seed);
  c.circle(cx, cy, radius * 0.35, col);
  for (int i = 0; i < 22; ++i) {
    const double a = rng.range(0.0, dm::kTwoPi);
    // Distance is drawn directly, without correcting for area, so drops crowd towards the central
    // blot.
    const double d = radius * rng.range(0.2, 1.0);
    c.circle(cx + d * dm::cos(a), cy + d * dm::sin(a), radius * rng.range(0.03, 0.12), col);
  }
}

void handprint(Canvas& c, double cx, double cy, double s, Color col) {
  c.ellipse(cx, cy, 34 * s, 40 * s, col);
  const double fx[5] = {-30, -16, 0, 16, 36};
  const double fl[5] = {46, 62, 68, 60, 40};
  const double fa[5] = {-0.55, -0.18, 0.0, 0.16, 0.75};
  for (int i = 0; i < 5; ++i) {
    const double bx = cx + fx[i] * s;
    // Four fingers start 28 units above the palm's centre, while the last entry starts level with
    // it and leans outwards as the thumb. Angles are measured from straight up, hence sine for x
    // and minus cosine for y.
    const double by = cy - (i == 4 ? 0 : 28) * s;
    c.line(bx, by, bx + dm::sin(fa[i]) * fl[i] * s, by - dm::cos(fa[i]) * fl[i] * s, 13 * s, col);
  }
}

void grime(Canvas& c, double strength, Color tint, int period, std::uint32_t seed) {
  const double w = c.width();
  const double h = c.height();
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Both axes advance by period / width per pixel, so the pattern is not stretched on canvases
      // that aren't square.
      const double n = fbm(x / w * period, y / h * period * h / w, period, 4, seed);
      // Noise below 0.45 leaves the pixel alone and 0.8 or more gives full strength; 0.625 gives
      // half.
      const double k = dm::smoothstep(0.45, 0.8, n) * strength;
      c.blend(x, y, tint, k);
    }
  }
}

void scratches(Canvas& c, int count, Color col, std::uint32_t seed) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(0, c.width());
    const double y = rng.range(0, c.height());
    const double a = rng.range(0, dm::kPi);
    const double l = rng.range(10, 60);
    c.line(x, y, x + l * dm::cos(a), y + l * dm::sin(a), 1.0, col);
  }
}

void horrorFinish(Canvas& c, std::uint32_t seed) {
  // Separate seeds keep the three random layers from repeating one another's sequence. Grain comes
  // last so the vignette does not darken it, and the whole pass belongs after the artwork it is
  // meant to age.
  grime(c, 0.55, {0.02, 0.0, 0.0, 1}, 6, seed);
  scratches(c, 40, {0.8, 0.7, 0.6, 0.18}, seed + 1);
  c.vignette(0.75);
  c.grain(0.035, seed + 2);
}

}  // namespace assetgen
