// The landscape posters: the lake travel poster and the large metro banner, each with its
// twisted counterpart.
#include "Motifs.h"
#include "Noise.h"
#include "Textures.h"

namespace assetgen::tex {
namespace {

// A ridge line of mountains between x0 and x1 filled down to `base`.
void mountains(Canvas& c, double base, double height, int peaks, Color col, std::uint32_t seed) {
  // The seed is fixed by the caller, so a ridge has the same outline each time it is drawn.
  Rng rng(seed);
  std::vector<Point> pts{{-10, base}};
  // Each peak takes two steps, one up and one down, over the width plus 10 pixels of overhang on
  // both sides. With 3 peaks on a canvas 580 wide, a step is 600 / 6 = 100. `peaks` must be at
  // least 1, or this divides by zero.
  const double step = (c.width() + 20.0) / (peaks * 2);
  for (int i = 0; i <= peaks * 2; ++i) {
    const double x = -10 + step * i;
    // y grows downwards, so subtracting raises the point. Odd points are summits and even ones
    // valleys; i starts and ends even, so the ridge meets both sides low. With base 300 and height
    // 100, summits fall at y 200 to 240 and valleys at 265 to 290.
    const double y = i % 2 ? base - height * rng.range(0.6, 1.0) : base - height * rng.range(0.1, 0.35);
    pts.push_back({x, y});
  }
  pts.push_back({c.width() + 10.0, base});
  c.polygon(pts, col);
}

// The lake poster's view, bright or twisted: sky, sun, two ridges of hills, the water and its
// ripples.
struct LakeColours {
  // The two palettes below fill these by position, and since all are Color, reordering them would
  // swap colours without a compile error.
  Color skyTop, skyBottom, sun, farHills, nearHills, waterTop, waterBottom, ripple;
};
const LakeColours kBrightLake{rgb(120, 190, 240), rgb(255, 225, 180), rgb(255, 245, 210), rgb(120, 140, 175),
                              rgb(70, 130, 100),  rgb(70, 150, 200),  rgb(30, 90, 150),   {1, 1, 1, 0.35}};
const LakeColours kDarkLake{rgb(10, 0, 0), rgb(90, 8, 5), rgb(160, 15, 10), rgb(25, 5, 5),
                            rgb(6, 0, 0),  rgb(90, 0, 0), rgb(20, 0, 0),    {0.6, 0.1, 0.1, 0.35}};

// Painted from back to front, each layer covering the foot of the one before. The seeds do not
// depend on the palette, so the bright and dark views share the same hills and ripples and differ
// in colour alone.
void lake(Canvas& c, double horizon, const LakeColours& k) {
  const int w = c.width();
  const int h = c.height();
  c.verticalGradient(0, 0, w, static_cast<int>(horizon), k.skyTop, k.skyBottom);
  // Far summits can reach 0.34 of the height when the horizon is at 0.58, above the sun's centre,
  // so the sun has to be painted before the hills.
  c.circle(w * 0.68, h * 0.36, 60, k.sun);
  mountains(c, horizon, h * 0.24, 3, k.farHills, 201);
  mountains(c, horizon, h * 0.13, 5, k.nearHills, 202);
  // The horizon is truncated here just as for the sky, so the two gradients meet on the same row.
  c.verticalGradient(0, static_cast<int>(horizon), w, h, k.waterTop, k.waterBottom);
  Rng rng(203);
  for (int i = 0; i < 30; ++i) {
    // Ripples stop at 0.80 of the height, where lakePoster starts its text panel. The horizon must
    // lie more than 8 pixels above that for the range to hold.
    const double y = rng.range(horizon + 8, h * 0.8);
    const double x = rng.range(0, w);
    c.line(x, y, x + rng.range(20, 70), y, 2, k.ripple);
  }
}

}  // namespace

Canvas lakePoster(const DrawContext& dc, bool horror) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, {0, 0, 0, 1});
  const double horizon = h * 0.58;
  lake(c, horizon, horror ? kDarkLake : kBrightLake);
  if (!horror) {
    for (int i = 0; i < 9; ++i) {
      const double y = horizon + 10 + i * 14;
      // The sun's reflection, centred under the sun at 0.68 of the width, narrows from 80 pixels
      // to 24 at the ninth line. A thirteenth line would make `half` negative.
      const double half = 40 - i * 3.5;
      c.line(w * 0.68 - half, y, w * 0.68 + half, y, 4, {1, 1, 0.85, 0.45});
    }
    // A little sailing boat.
    c.polygon({{w * 0.25, h * 0.66}, {w * 0.37, h * 0.66}, {w * 0.34, h * 0.685}, {w * 0.28, h * 0.685}},
              rgb(150, 70, 40));
    // The sail ends just above the hull, and its tip rises slightly over the horizon at 0.58.
    c.polygon({{w * 0.31, h * 0.57}, {w * 0.31, h * 0.655}, {w * 0.36, h * 0.655}}, {1, 1, 1, 1});
  } else {
    // A figure standing in the water where the boat was.
    const double bx = w * 0.31, by = h * 0.69;
    // All parts hang from (bx, by), the foot of the figure. Their offsets are in pixels, so the
    // figure moves with the poster's size but does not grow with it.
    c.roundRect(bx - 14, by - 120, bx + 14, by, 12, rgb(2, 0, 0));
    c.circle(bx, by - 132, 17, rgb(2, 0, 0));
    c.line(bx - 12, by - 100, bx - 30, by - 30, 8, rgb(2, 0, 0));
    c.line(bx + 12, by - 100, bx + 30, by - 30, 8, rgb(2, 0, 0));
    c.circle(bx - 6, by - 134, 3, {1, 0.9, 0.8, 1});
    c.circle(bx + 6, by - 134, 3, {1, 0.9, 0.8, 1});
    // Painted last so that it darkens the foot of the body where it meets the water.
    c.ellipse(bx, by + 2, 40, 6, {0, 0, 0, 0.6});
  }

  const double panelY = h * 0.80;
  c.rect(0, panelY, w, h, horror ? rgb(8, 0, 0) : Color{1, 1, 1, 1});
  if (!horror) {
    shadowText(c, style(f.bold, 40, {1, 1, 1, 1}), "VISIT", w / 2.0, h * 0.07, rgb(30, 60, 110, 0.7), 3);
    // The same string goes to fitSize and to the drawing call; if only one is changed, the size is
    // worked out for other words.
    shadowText(c, style(f.bold, fitSize(f.bold, "LAKE MERROW", w * 0.88, 80), {1, 1, 1, 1}), "LAKE MERROW",
               w / 2.0, h * 0.15, rgb(30, 60, 110, 0.7), 4);
    drawText(c, style(f.bold, 34, rgb(20, 70, 130)), "Weekend return 9.90", w / 2.0, h * 0.86);
    drawText(c, style(f.regular, 24, rgb(60, 70, 80)), "3 stops from Ostwick Central", w / 2.0, h * 0.93);
  } else {
    // Drips and finish come before the lettering, so the words are drawn over them and not altered
    // by the finish.
    drips(c, 0, w, panelY, 12, h * 0.06, 7, rgb(90, 0, 0), 214);
    horrorFinish(c, 215);
    smearedText(c, style(f.bold, 40, kInk), "NO ONE", w / 2.0, h * 0.07, 211);
    smearedText(c, style(f.bold, fitSize(f.bold, "LEAVES MERROW", w * 0.88, 80), kInk), "LEAVES MERROW",
                w / 2.0, h * 0.15, 212);
    smearedText(c, style(f.bold, 34, kInk), "It came back with you", w / 2.0, h * 0.86, 213);
    drawText(c, style(f.regular, 24, rgb(170, 50, 40)), "3 stops. Then none.", w / 2.0, h * 0.93);
  }
  return c;
}

Canvas metroBanner(const DrawContext& dc, bool horror) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, {0, 0, 0, 1});
  const double ground = h * 0.80;
  if (!horror) {
    c.verticalGradient(0, 0, w, static_cast<int>(ground), rgb(255, 240, 215), rgb(190, 230, 235));
  } else {
    c.verticalGradient(0, 0, w, static_cast<int>(ground), rgb(12, 0, 0), rgb(70, 4, 4));
  }
  // City skyline behind the train.
  Rng rng(301);
  // There is no step in the loop header: x advances by each building's full width at the end of
  // the body. The minimum of 40 guarantees that the loop ends. Buildings are drawn 6 pixels
  // narrower than bw, which leaves the gaps.
  for (double x = 0; x < w;) {
    const double bw = rng.range(40, 90);
    const double bh = rng.range(h * 0.18, h * 0.42);
    const Color bcol = horror ? rgb(18, 2, 2) : rgb(160, 200, 210);
    c.rect(x, ground - bh, x + bw - 6, ground, bcol);
    for (double wy = ground - bh + 12; wy < ground - 20; wy += 22) {
      // A window is 7 wide and starts before x + bw - 18, so it stays at least 5 pixels inside the
      // wall. A building 40 wide gets one column, and one 90 wide gets four.
      for (double wx = x + 8; wx < x + bw - 18; wx += 16) {
        // One number is drawn per window whatever the variant, so both banners have the same
        // buildings and lit windows. A random call made only for horror would shift everything
        // after it.
        if (rng.uniform() < 0.6) {
          c.rect(wx, wy, wx + 7, wy + 10, horror ? rgb(150, 10, 5, 0.8) : rgb(235, 245, 250, 0.9));
        }
      }
    }
    x += bw;
  }
  c.rect(0, ground, w, h, horror ? rgb(10, 0, 0) : rgb(70, 80, 95));

  // The train, side on.
  const double tx0 = w * 0.36, tx1 = w * 0.98, ty0 = h * 0.45, ty1 = h * 0.78;
  // The body runs 60 pixels beyond tx1 so the train seems to continue out of the picture: on a
  // banner 1024 wide it ends near 1063.
  c.roundRect(tx0, ty0, tx1 + 60, ty1, 34, horror ? rgb(45, 28, 26) : rgb(225, 230, 235));
  c.rect(tx0 + 10, ty1 - 52, tx1 + 60, ty1 - 32, horror ? rgb(90, 0, 0) : rgb(0, 115, 190));
  c.rect(tx0 + 10, ty1 - 30, tx1 + 60, ty1 - 24, horror ? rgb(60, 10, 5) : rgb(245, 140, 40));
  const int windows = 6;
  for (int i = 0; i < windows; ++i) {
    // Six equal pitches, each a window plus a 22 pixel gap. The last window therefore ends 12
    // pixels short of tx1.
    const double wx = tx0 + 50 + i * (tx1 - tx0 - 40) / windows;
    const double ww = (tx1 - tx0 - 40) / windows - 22;
    c.roundRect(wx, ty0 + 22, wx + ww, ty0 + 80, 10, horror ? rgb(8, 0, 0) : rgb(120, 170, 200));
    if (!horror) {
      c.line(wx + 10, ty0 + 70, wx + 30, ty0 + 30, 6, {1, 1, 1, 0.45});
    } else {
      // Someone in every window, looking out.
      c.circle(wx + ww / 2, ty0 + 58, 18, rgb(150, 140, 130, 0.45));
      c.circle(wx + ww / 2 - 7, ty0 + 54, 3.5, rgb(255, 40, 20));
      c.circle(wx + ww / 2 + 7, ty0 + 54, 3.5, rgb(255, 40, 20));
    }
  }
  c.circle(tx0 + 24, ty1 - 70, 10, horror ? rgb(255, 30, 10) : rgb(255, 250, 200));
  // Wheels reach 20 pixels below the body and the rail starts at 14, so the rail is painted
  // afterwards to cover their lower edge. Their spacing is a fixed 110 pixels and does not follow
  // the train's length.
  for (int i = 0; i < 6; ++i) c.circle(tx0 + 80 + i * 110, ty1 + 4, 16, rgb(30, 30, 35));
  c.rect(0, ty1 + 14, w, ty1 + 22, horror ? rgb(60, 50, 45) : rgb(150, 155, 160));

  // Bottom strip and copy.
  c.rect(0, h * 0.86, w, h, horror ? rgb(30, 0, 0) : rgb(20, 40, 90));
  if (!horror) {
    shadowText(c, style(f.bold, 88, rgb(20, 40, 90), Align::Left), "RIDE EASY", w * 0.04, h * 0.17,
               {1, 1, 1, 0.9}, 4);
    drawText(c, style(f.regular, 34, rgb(40, 60, 100), Align::Left), "Every 4 minutes. Every day.", w * 0.045,
             h * 0.31);
    c.circle(w * 0.88, h * 0.20, 70, rgb(245, 140, 40));
    drawText(c, style(f.bold, 28, {1, 1, 1, 1}), "NEW", w * 0.88, h * 0.17);
    drawText(c, style(f.bold, 24, {1, 1, 1, 1}), "TRAINS", w * 0.88, h * 0.24);
    drawText(c, style(f.bold, 36, {1, 1, 1, 1}, Align::Left), "OSTWICK METRO", w * 0.04, h * 0.93);
    drawText(c, style(f.regular, 26, rgb(190, 210, 240), Align::Right), "Mind the gap, enjoy the ride",
             w * 0.96, h * 0.93);
  } else {
    c.circle(w * 0.88, h * 0.20, 70, rgb(90, 0, 0));
    // The eye sits on the disc that takes the place of the bright banner's badge, so both share
    // one centre.
    drawEye(c, w * 0.88, h * 0.20, 110, 60, rgb(230, 30, 10), true, 312);
    drips(c, 0, w, 0, 36, h * 0.22, 10, kDarkBlood, 314);
    handprint(c, w * 0.30, h * 0.60, 1.0, rgb(130, 0, 0, 0.8));
    // As on the lake poster, the finish goes on before the words.
    horrorFinish(c, 315);
    smearedText(c, style(f.bold, 88, kInk, Align::Left), "NO WAY OUT", w * 0.04, h * 0.17, 311);
    drawText(c, style(f.regular, 34, rgb(190, 55, 45), Align::Left), "Every 4 minutes. Forever.", w * 0.045,
             h * 0.31);
    smearedText(c, style(f.bold, 36, kInk, Align::Left), "DON'T GET OFF", w * 0.04, h * 0.93, 313);
    drawText(c, style(f.regular, 26, rgb(175, 60, 50), Align::Right), "Mind the gap. It minds you.", w * 0.96,
             h * 0.93);
  }
  return c;
}

}  // namespace assetgen::tex
