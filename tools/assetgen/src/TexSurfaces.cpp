// Tileable surfaces: every pattern repeats at the texture's edge (periodic noise, grids
// that divide the size, shapes drawn wrapped).
#include <cmath>

#include "Motifs.h"
#include "Noise.h"
#include "Textures.h"

namespace assetgen::tex {
namespace {

// Noise sampled so that one texture spans exactly `period` lattice cells.
double tileNoise(const Canvas& c, int x, int y, int period, int octaves, std::uint32_t seed) {
  // Adding a half samples pixel centres. At 256 pixels and period 8 a lattice cell is 32 pixels
  // wide, and pixel 256 would read the same noise as pixel 0, which is what hides the seam.
  return fbm((x + 0.5) / c.width() * period, (y + 0.5) / c.height() * period, period, octaves, seed);
}

// Changes the pixel in place and leaves its alpha alone. The clamp matters for factors above 1,
// which could push a light colour out of range.
void tint(Canvas& c, int x, int y, double k) {
  Color& p = c.at(x, y);
  p.r = dm::clamp(p.r * k, 0.0, 1.0);
  p.g = dm::clamp(p.g * k, 0.0, 1.0);
  p.b = dm::clamp(p.b * k, 0.0, 1.0);
}

Canvas weave(const DrawContext& dc, Color warp, Color weft, std::uint32_t seed) {
  Canvas c(dc.width, dc.height, warp);
  const int thread = 4;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const int tx = x / thread;
      // The pattern repeats every four threads, which is 16 pixels, so the sides must be multiples
      // of 16 for the cloth to tile.
      const int ty = y / thread;
      // Twill: the weft floats over two threads, shifting one each row.
      const bool over = ((tx + ty) % 4) < 2;
      const double u = ((x % thread) + 0.5) / thread;
      const double v = ((y % thread) + 0.5) / thread;
      // Rounds each thread across its own width: the weft runs sideways and is shaded by v, the
      // warp runs down and is shaded by u. The four pixels across a thread give 0.38, 0.92, 0.92,
      // 0.38, so brightness goes from about 0.83 to 0.98 before the fuzz.
      const double shape = over ? dm::sin(v * dm::kPi) : dm::sin(u * dm::kPi);
      Color base = over ? weft : warp;
      const double fuzz = tileNoise(c, x, y, 32, 3, seed);
      c.at(x, y) = scaled(base, 0.72 + 0.28 * shape + (fuzz - 0.5) * 0.18);
    }
  }
  return c;
}

}  // namespace

Canvas floorTiles(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(200, 195, 185));
  const int tile = c.width() / 4;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Hashes the tile's index and not the pixel's, so a whole tile shares one shade.
      const double t = hash01(x / tile, y / tile, 701);
      const double speck = hash01(x, y, 702) < 0.04 ? 0.85 : 1.0;
      const double n = tileNoise(c, x, y, 8, 4, 703);
      Color col = mix(rgb(205, 198, 186), rgb(185, 180, 172), t);
      c.at(x, y) = scaled(col, speck * (0.92 + 0.16 * n));
      const int gx = x % tile;
      const int gy = y % tile;
      // Two pixels on the near sides and one on the far sides make a 3 pixel joint between
      // neighbours, also across the texture's edge. The branch after it brightens the next two
      // pixels along the top and left as a bevel.
      if (gx < 2 || gy < 2 || gx >= tile - 1 || gy >= tile - 1)
        c.at(x, y) = rgb(110, 105, 100);
      else if (gx < 4 || gy < 4)
        tint(c, x, y, 1.06);
    }
  }
  return c;
}

Canvas wallTiles(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(150, 150, 145));
  // Odd rows are shifted by half a tile and run off the right edge. At 256 the last one spans
  // 225.5 to 286.5; wrapping draws the overhang at the left, where the row would otherwise have a
  // hole.
  c.setWrap(true);
  const int bw = c.width() / 4;
  const int bh = c.height() / 8;
  // The row count must stay even: shifted row 7 then meets unshifted row 0 when the texture
  // repeats downwards.
  for (int row = 0; row < 8; ++row) {
    const double off = row % 2 ? bw / 2.0 : 0.0;
    for (int col = 0; col < 4; ++col) {
      const double x0 = col * bw + off + 1.5;
      const double y0 = row * bh + 1.5;
      const double t = hash01(col, row, 711);
      c.roundRect(x0, y0, x0 + bw - 3, y0 + bh - 3, 3, mix(rgb(236, 238, 232), rgb(222, 228, 222), t));
      c.rect(x0 + 3, y0 + 2, x0 + bw - 6, y0 + 5, {1, 1, 1, 0.6});
      c.rect(x0 + 3, y0 + bh - 7, x0 + bw - 6, y0 + bh - 4, {0.6, 0.62, 0.6, 0.25});
    }
  }
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) tint(c, x, y, 0.95 + 0.08 * tileNoise(c, x, y, 4, 3, 712));
  }
  return c;
}

Canvas ceiling(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(215, 215, 210));
  const int panel = c.width() / 2;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const double n = tileNoise(c, x, y, 16, 3, 721);
      Color col = scaled(rgb(222, 222, 216), 0.94 + 0.08 * n);
      const int px = x % panel;
      const int py = y % panel;
      // One pixel in every 8 by 8 block. With 128 pixel panels the holes run from 4 to 124, just
      // clear of the 3 pixel rim painted next.
      if ((px % 8 == 4) && (py % 8 == 4)) col = scaled(col, 0.72);  // perforations
      if (px < 3 || py < 3 || px >= panel - 3 || py >= panel - 3) col = rgb(170, 172, 176);
      c.at(x, y) = col;
    }
  }
  return c;
}

Canvas concrete(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(140, 140, 138));
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const double n = tileNoise(c, x, y, 8, 6, 731);
      const double stain = tileNoise(c, x, y, 3, 3, 732);
      const CellSample pit = cellNoise((x + 0.5) / 16.0, (y + 0.5) / 16.0, c.width() / 16, 733);
      // Broad stains darken only where their noise passes 0.55, and fully from 0.8. With n at 0.5,
      // k is 0.98 on clean concrete and 0.80 in a full stain.
      double k = 0.78 + 0.4 * n - 0.18 * dm::smoothstep(0.55, 0.8, stain);
      // A pit needs a pixel close to its cell's point and an id divisible by four, so many cells
      // stay smooth.
      if (pit.f1 < 0.08 && (pit.cellId & 3U) == 0) k *= 0.7;
      c.at(x, y) = scaled(rgb(150, 148, 143), k);
    }
  }
  c.grain(0.02, 734);
  return c;
}

Canvas platformEdge(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(235, 190, 30));
  const int cell = c.width() / 8;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const double n = tileNoise(c, x, y, 8, 3, 741);
      // Raised domes lit from the top left.
      const double dx = (x % cell + 0.5) - cell / 2.0;
      const double dy = (y % cell + 0.5) - cell / 2.0;
      const double r = cell * 0.33;
      double k = 0.9 + 0.12 * n;
      // Squared distance in units of the dome's radius, so 1.0 is its rim. The darker ring up to
      // 1.35 reaches 1.16 radii, about 12 pixels in a 32 pixel cell, and does not touch the cell's
      // border.
      const double d2 = (dx * dx + dy * dy) / (r * r);
      if (d2 < 1.0) {
        const double z = std::sqrt(1.0 - d2);
        // z is the height of a half sphere and the other term the slope towards the light. Half a
        // radius up and left gives a factor of about 1.08, the same distance down and right about
        // 0.82, and the centre 1.01.
        k *= 0.8 + 0.35 * dm::clamp((-dx - dy) / (r * 1.6) * 0.6 + z * 0.6, 0.0, 1.0);
      } else if (d2 < 1.35) {
        k *= 0.85;
      }
      c.at(x, y) = scaled(rgb(238, 192, 32), k);
    }
  }
  return c;
}

Canvas railBed(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(90, 85, 80));
  const int period = 14;  // stones across one tile
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const CellSample s =
          cellNoise((x + 0.5) / c.width() * period, (y + 0.5) / c.height() * period, period, 751);
      // The two nearest stones are almost equally far where they meet, so a small difference marks
      // the gap. Below 0.04 the pixel is all gap colour, above 0.30 all stone.
      const double edge = dm::smoothstep(0.04, 0.30, s.f2 - s.f1);
      const double t = (s.cellId & 255U) / 255.0;
      Color stone = mix(rgb(120, 115, 108), rgb(160, 150, 135), t);
      // Uses bits 8 to 10 of the id, apart from the low eight that set the shade, so the choice of
      // brown stones does not depend on it.
      if ((s.cellId >> 8 & 7U) == 0) stone = rgb(95, 80, 65);
      const double shade = 0.55 + 0.6 * dm::clamp(1.0 - 1.3 * s.f1, 0.0, 1.0);
      c.at(x, y) = mix(rgb(35, 32, 30), scaled(stone, shade), edge);
    }
  }
  // One sleeper across the bed.
  const int y0 = c.height() * 3 / 8;
  const int y1 = c.height() * 5 / 8;
  for (int y = y0; y < y1; ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Multiplying y by 8 squeezes the noise vertically, which turns it into grain lines along
      // the sleeper. x is left as it is, so the wood still meets itself at the sides.
      const double grainLine = tileNoise(c, x, y * 8, 4, 4, 752);
      Color wood = scaled(rgb(105, 75, 50), 0.75 + 0.35 * grainLine);
      if (y < y0 + 3) wood = scaled(wood, 1.2);
      if (y >= y1 - 3) wood = scaled(wood, 0.6);
      c.at(x, y) = wood;
    }
  }
  return c;
}

Canvas metal(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(160, 165, 170));
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Brushed: noise stretched along x.
      const double streak = fbm((x + 0.5) / c.width() * 2, (y + 0.5) / c.height() * 128, 2, 128, 4, 761);
      const double blot = tileNoise(c, x, y, 4, 3, 762);
      c.at(x, y) = scaled(rgb(165, 170, 176), 0.82 + 0.22 * streak + 0.08 * blot);
    }
  }
  // Set before the scratches so that one crossing an edge carries on at the opposite side. The
  // pixel loop above needs no wrapping, as its noise is periodic.
  c.setWrap(true);
  scratches(c, 24, {1, 1, 1, 0.09}, 763);
  return c;
}

Canvas skin(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, rgb(224, 172, 140));
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const double n = tileNoise(c, x, y, 4, 5, 771);
      const double flush = tileNoise(c, x, y, 2, 2, 772);
      Color col = mix(rgb(226, 176, 146), rgb(214, 150, 130), flush);
      if (hash01(x, y, 773) < 0.02) col = scaled(col, 0.94);
      c.at(x, y) = scaled(col, 0.94 + 0.1 * n);
    }
  }
  return c;
}

Canvas clothDark(const DrawContext& dc) { return weave(dc, rgb(42, 46, 58), rgb(58, 62, 76), 781); }

Canvas clothLight(const DrawContext& dc) { return weave(dc, rgb(212, 200, 176), rgb(228, 218, 196), 782); }

Canvas ghost(const DrawContext& dc) {
  Canvas c(dc.width, dc.height, {0, 0, 0, 0});
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Wisps stretched vertically, fading in and out.
      const double wisp = fbm((x + 0.5) / c.width() * 8, (y + 0.5) / c.height() * 2, 8, 2, 5, 791);
      const double glow = tileNoise(c, x, y, 4, 3, 792);
      // The cap of 0.9 keeps even the densest wisp slightly see-through. With both noises at 0.5
      // alpha is 0.65.
      const double a = dm::clamp(0.30 + 0.55 * wisp + 0.15 * glow, 0.0, 0.9);
      c.at(x, y) = {0.82 + 0.12 * glow, 0.88 + 0.08 * wisp, 0.96, a};
    }
  }
  return c;
}

// The shape lives in alpha alone; the colour stays near black throughout. The round form fades
// with distance from the centre, half gone at 0.6, and is fully clear in the corners. The other
// multiplies a fade per axis, so it keeps a long dark core: at 0.675 on one axis half remains, on
// both a quarter.
Canvas contactShadow(const DrawContext& dc, bool round) {
  Canvas c(dc.width, dc.height, {0, 0, 0, 0});
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // -1..1 across the patch, pixel centres.
      const double u = (x + 0.5) / c.width() * 2 - 1, v = (y + 0.5) / c.height() * 2 - 1;
      double a;
      if (round) {
        const double r = std::sqrt(u * u + v * v);
        a = 1 - dm::smoothstep(0.2, 1.0, r);
      } else {
        a = (1 - dm::smoothstep(0.35, 1.0, std::fabs(u))) * (1 - dm::smoothstep(0.35, 1.0, std::fabs(v)));
      }
      // Near black, with the grime that gathers where feet and brooms do not reach.
      const double grime = 0.03 + 0.12 * tileNoise(c, x, y, 6, 3, 811);
      c.at(x, y) = {grime, grime * 0.95, grime * 0.9, 0.9 * a};
    }
  }
  return c;
}

}  // namespace assetgen::tex
