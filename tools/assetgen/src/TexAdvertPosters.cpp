// The advert posters: the soda advert, the line guide and the toothpaste advert, each with
// its twisted counterpart drawn over the same layout.
#include <string>

#include "Motifs.h"
#include "Noise.h"
#include "Textures.h"

namespace assetgen::tex {
namespace {

// Draws the can centred on cx, cy. Both looks run the same shapes and differ only in colour and in
// the strength of the shine, so a change of layout here moves both.
void drawCan(Canvas& c, double cx, double cy, double w, double h, bool horror) {
  const Color body = horror ? rgb(58, 22, 20) : rgb(30, 160, 150);
  const Color rim = horror ? rgb(70, 60, 55) : rgb(215, 220, 225);
  c.roundRect(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, w * 0.12, body);
  // The rims are inset and sized in pixels, 16 high at the top and 14 at the bottom, while the
  // rest of the can follows w and h. A very short can would let them run into the label.
  c.rect(cx - w / 2, cy - h / 2 + 6, cx + w / 2, cy - h / 2 + 22, rim);
  c.rect(cx - w / 2, cy + h / 2 - 20, cx + w / 2, cy + h / 2 - 6, rim);
  // Label band with a lemon slice.
  const Color band = horror ? rgb(110, 10, 12) : rgb(250, 250, 240);
  c.rect(cx - w / 2, cy - h * 0.12, cx + w / 2, cy + h * 0.16, band);
  const Color lemon = horror ? rgb(40, 5, 5) : rgb(250, 215, 40);
  // The band runs from 0.12 h above the centre to 0.16 h below, so its middle is 0.02 h down,
  // where the slice sits. The larger disc shows as rind around the smaller one, and the spokes
  // reuse the rind colour at 45 degree steps.
  c.circle(cx, cy + h * 0.02, w * 0.24, lemon);
  c.circle(cx, cy + h * 0.02, w * 0.18, horror ? rgb(150, 20, 20) : rgb(255, 240, 150));
  for (int i = 0; i < 8; ++i) {
    const double a = dm::kTwoPi * i / 8;
    c.line(cx, cy + h * 0.02, cx + w * 0.18 * dm::cos(a), cy + h * 0.02 + w * 0.18 * dm::sin(a), 3, lemon);
  }
  // Shine down one side.
  c.roundRect(cx - w * 0.36, cy - h * 0.42, cx - w * 0.26, cy + h * 0.42, 5, {1, 1, 1, horror ? 0.08 : 0.3});
}

}  // namespace

// Paints from back to front: sky, sun or eye, bubbles, can, horror overlays, and then the banner
// and lettering. Both looks share the positions of the main parts, so the twisted poster reads as
// the same advert changed.
Canvas sodaPoster(const DrawContext& dc, bool horror) {
  const int w = dc.width;
  const int h = dc.height;
  Canvas c(w, h, {0, 0, 0, 1});
  const Fonts& f = dc.fonts;
  const double sunX = w / 2.0, sunY = h * 0.40;
  if (!horror) {
    c.verticalGradient(0, 0, w, h, rgb(255, 220, 95), rgb(255, 135, 55));
    sunRays(c, sunX, sunY, 16, w * 1.2, {1, 1, 0.85, 0.28});
    c.circle(sunX, sunY, w * 0.30, rgb(255, 238, 150));
    c.ring(sunX, sunY, w * 0.30, 10, rgb(255, 250, 200));
  } else {
    c.verticalGradient(0, 0, w, h, rgb(75, 0, 2), rgb(8, 0, 0));
    sunRays(c, sunX, sunY, 16, w * 1.2, {0.35, 0.0, 0.0, 0.35});
    drawEye(c, sunX, sunY, w * 0.66, w * 0.34, rgb(170, 15, 10), true, 11);
  }
  // Bubbles or droplets rising past the can.
  Rng rng(5);
  // Position and size are drawn before the branch, three draws per pass from a fixed seed, so
  // droplets fall exactly where the bubbles do in the other look. An extra draw in only one branch
  // would break that match.
  for (int i = 0; i < 26; ++i) {
    const double x = rng.range(w * 0.18, w * 0.82);
    const double y = rng.range(h * 0.30, h * 0.80);
    const double r = rng.range(4, 13);
    if (horror) {
      c.circle(x, y, r * 0.8, rgb(120, 0, 0, 0.85));
    } else {
      c.ring(x, y, r, 2.5, {1, 1, 1, 0.8});
      c.circle(x - r * 0.3, y - r * 0.3, r * 0.25, {1, 1, 1, 0.9});
    }
  }
  // Drawn after the bubbles so that it hides those behind it. The can covers 0.35 to 0.65 of the
  // width and 0.39 to 0.73 of the height.
  drawCan(c, w / 2.0, h * 0.56, w * 0.30, h * 0.34, horror);
  if (horror) {
    // Starts at the can's lower edge, 0.56 + 0.34 / 2 = 0.73 of the height, and a little inside
    // its sides. Moving or resizing the can means changing these numbers too.
    drips(c, w * 0.37, w * 0.63, h * 0.73, 7, h * 0.12, 9, kDarkBlood, 21);
    drips(c, 0, w, 0, 24, h * 0.18, 10, kDarkBlood, 41);
    handprint(c, w * 0.80, h * 0.30, 0.9, rgb(110, 0, 0, 0.75));
    // Comes before the banner and lettering so that they are painted over the finished picture,
    // not altered with it.
    horrorFinish(c, 51);
  }

  // Headline and tagline.
  if (!horror) {
    // The size is worked out from the same string that is drawn next, so both copies of the text
    // must change together.
    const double hs = fitSize(f.bold, "SUNNY FIZZ", w * 0.86, 92);
    shadowText(c, style(f.bold, hs, {1, 1, 1, 1}), "SUNNY FIZZ", w / 2.0, h * 0.11, rgb(190, 80, 20, 0.8), 5);
    drawText(c, style(f.regular, 32, rgb(110, 45, 10)), "sparkling lemon soda", w / 2.0, h * 0.19);
  } else {
    const double hs = fitSize(f.bold, "DON'T GET OFF", w * 0.88, 92);
    smearedText(c, style(f.bold, hs, kInk), "DON'T GET OFF", w / 2.0, h * 0.11, 31);
    drawText(c, style(f.regular, 30, rgb(185, 60, 50)), "it is already on the train", w / 2.0, h * 0.19);
  }

  // Bottom banner.
  const double by0 = h * 0.83, by1 = h * 0.93;
  // The banner's text is centred at (by0 + by1) / 2, or 0.88 of the height, so it follows if the
  // banner moves.
  c.roundRect(w * 0.06, by0, w * 0.94, by1, 18, horror ? rgb(15, 0, 0) : rgb(20, 110, 105));
  if (!horror) {
    const double bs = fitSize(f.bold, "Sparkle up your commute!", w * 0.8, 34);
    drawText(c, style(f.bold, bs, {1, 1, 1, 1}), "Sparkle up your commute!", w / 2.0, (by0 + by1) / 2);
    drawText(c, style(f.regular, 18, rgb(100, 40, 10)), "At every Ostwick station kiosk", w / 2.0, h * 0.965);
  } else {
    const double bs = fitSize(f.bold, "There is no next stop", w * 0.8, 34);
    smearedText(c, style(f.bold, bs, kInk), "There is no next stop", w / 2.0, (by0 + by1) / 2, 33);
    drawText(c, style(f.regular, 18, rgb(130, 30, 30)), "At every Ostwick station", w / 2.0, h * 0.965);
  }
  return c;
}

std::string stationName(int station, bool inKorean) {
  // Numbers 0 to 8 have a key, such as "station.3"; anything else gives a question mark instead of
  // looking up a missing key. The line guide asks only for 1 to 8.
  if (station < 0 || station > 8) return "?";
  const std::string key = "station." + std::to_string(station);
  return inKorean ? korean(key) : english(key);
}

// Draws all the artwork first and the lettering last, because the horror overlays and finish would
// otherwise land on the text. The stops and their labels are placed in separate loops that agree
// only through stopY.
Canvas lineGuide(const DrawContext& dc, bool horror) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  const Color lineCol = horror ? rgb(120, 0, 0) : rgb(0, 115, 190);
  Canvas c(w, h, horror ? rgb(22, 6, 6) : rgb(246, 244, 236));
  const double headH = h * 0.17;
  const double lx = w * 0.24;
  const double y0 = h * 0.25, y1 = h * 0.86;
  // Eight stops have seven gaps between them, hence the 7: stop 0 lands on y0 and stop 7 on y1. On
  // a poster 1000 high they run from 250 to 860, about 87 apart.
  auto stopY = [&](int i) { return y0 + (y1 - y0) * i / 7.0; };

  // Artwork first: header band, roundel, the line and its eight stops.
  c.rect(0, 0, w, headH, horror ? rgb(60, 0, 0) : lineCol);
  const double rx = w * 0.06 + headH * 0.28;
  c.circle(rx, headH * 0.5, headH * 0.30, horror ? rgb(10, 0, 0) : Color{1, 1, 1, 1});
  c.ring(rx, headH * 0.5, headH * 0.19, headH * 0.09, horror ? kBlood : lineCol);
  // The corner radius equals half the bar's width of 20, which rounds its ends. It goes down
  // before the stops so that their discs cover it.
  c.roundRect(lx - 10, y0, lx + 10, y1, 10, lineCol);
  for (int i = 0; i < 8; ++i) {
    if (!horror) {
      c.circle(lx, stopY(i), 25, {1, 1, 1, 1});
      c.ring(lx, stopY(i), 25, 8, lineCol);
    } else {
      c.circle(lx, stopY(i), 27, rgb(10, 0, 0));
      drawEye(c, lx, stopY(i), 46, 26, rgb(200, 20, 10), false, 81U + static_cast<std::uint32_t>(i));
    }
  }
  if (horror) {
    // Starts at the foot of the line, in the line's own colour and 2 pixels wider on each side, so
    // the line itself seems to run.
    drips(c, lx - 12, lx + 12, y1, 3, h * 0.12, 10, lineCol, 71);
    handprint(c, w * 0.80, h * 0.50, 1.1, rgb(120, 0, 0, 0.8));
    splatter(c, w * 0.84, h * 0.33, 60, rgb(100, 0, 0, 0.9), 101);
    // Uses the header band's colour and starts at its lower edge, so the drips look like part of
    // the band.
    drips(c, 0, w, headH, 18, h * 0.1, 8, rgb(60, 0, 0), 103);
    horrorFinish(c, 105);
  }

  // Then the lettering.
  if (!horror) {
    // Text starts at a quarter of the width to clear the roundel; the fitting width of 0.66 then
    // leaves a margin at the right, ending at 0.91.
    drawText(c, style(f.bold, fitSize(f.bold, "OSTWICK LINE", w * 0.66, 56), {1, 1, 1, 1}, Align::Left),
             "OSTWICK LINE", w * 0.25, headH * 0.42);
    drawText(c, style(f.regular, 22, rgb(200, 230, 250), Align::Left), "Line guide - 8 stations", w * 0.25,
             headH * 0.76);
  } else {
    smearedText(c, style(f.bold, fitSize(f.bold, "YOU MISSED IT", w * 0.66, 56), kInk, Align::Left),
                "YOU MISSED IT", w * 0.25, headH * 0.42, 61);
    drawText(c, style(f.regular, 22, rgb(170, 50, 45), Align::Left), "OSTWICK LINE - 8 stations?", w * 0.25,
             headH * 0.76);
  }
  // Indexed by stop from 0, so it must keep one entry for each of the eight stops. Entry 0 stands
  // beside the number 1, and these words replace the looked-up station names.
  static constexpr std::string_view kScrawl[8] = {"Harbour Gate", "turn back",   "Millbrook",  "it follows",
                                                  "NO EXIT",      "Lantern Row", "don't look", "?????"};
  for (int i = 0; i < 8; ++i) {
    // Positions and scrawls count from 0, but printed numbers and station names count from 1: the
    // first pass uses stopY(0) and stationName(1).
    const int n = i + 1;
    const double y = stopY(i);
    const std::string num = std::to_string(n);
    if (!horror) {
      drawText(c, style(f.bold, 26, rgb(20, 30, 60)), num, lx, y);
      drawText(c, style(f.regular, 30, rgb(30, 35, 45), Align::Left), stationName(n), lx + 52, y);
    } else {
      // An eye fills the stop here, so the number moves out to the left. Right-aligned at 36
      // pixels from the line, it ends 9 pixels clear of the disc of radius 27.
      drawText(c, style(f.bold, 26, rgb(220, 50, 35), Align::Right), num, lx - 36, y);
      smearedText(c, style(f.regular, 30, rgb(200, 40, 30), Align::Left), kScrawl[i], lx + 52, y, 90U + n);
    }
  }
  if (!horror) {
    // "You are here" tag pointing at the first stop.
    const double py = y0 - 44;
    // The tag's lower edge is at y0 - 44 + 16, or 28 pixels above the first stop's centre, just
    // clear of its disc of radius 25. The label's x, lx + 125, is the middle of lx + 40 and lx +
    // 210, so it must move with the tag.
    c.roundRect(lx + 40, py - 16, lx + 210, py + 16, 16, rgb(220, 60, 50));
    // The pointer's base lies 2 pixels inside the tag so that no gap shows between them. Its tip
    // reaches down to the stop's upper right.
    c.polygon({{lx + 58, py + 14}, {lx + 80, py + 14}, {lx + 30, y0 - 14}}, rgb(220, 60, 50));
    drawText(c, style(f.bold, 17, {1, 1, 1, 1}), "YOU ARE HERE", lx + 125, py);
    drawText(c, style(f.regular, 20, rgb(90, 95, 105)), "Trains every 4 minutes", w / 2.0, h * 0.94);
  } else {
    // The two strokes swap their end heights and cross at y1, the height of the eighth stop, so
    // they strike out its label.
    c.line(lx + 44, y1 - 16, w * 0.75, y1 + 16, 6, kInk);
    c.line(lx + 44, y1 + 16, w * 0.75, y1 - 16, 6, kInk);
    smearedText(c, style(f.bold, 26, kInk), "there is no exit", w / 2.0, h * 0.94, 99);
  }
  return c;
}

// Places the face by fractions of its radius fr, so the features keep their proportions at any
// poster width. Both looks share the head, mouth outline, tube and banner shapes; eyes and teeth
// are drawn separately.
Canvas smilePoster(const DrawContext& dc, bool horror) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, {0, 0, 0, 1});
  if (!horror) {
    c.verticalGradient(0, 0, w, h, rgb(175, 235, 220), rgb(245, 252, 250));
    for (int i = 0; i < 6; ++i) c.circle(w * (0.1 + 0.17 * i), h * 0.78, 60, {1, 1, 1, 0.45});
  } else {
    c.verticalGradient(0, 0, w, h, rgb(20, 2, 2), rgb(55, 0, 0));
  }
  // The face.
  const double fx = w / 2.0, fy = h * 0.45, fr = w * 0.34;
  c.circle(fx, fy, fr, horror ? rgb(85, 62, 55) : rgb(255, 205, 95));
  c.ring(fx, fy, fr, 6, horror ? rgb(30, 5, 5) : rgb(230, 160, 50));
  if (!horror) {
    c.ellipse(fx - fr * 0.36, fy - fr * 0.28, fr * 0.09, fr * 0.14, rgb(60, 40, 30));
    c.ellipse(fx + fr * 0.36, fy - fr * 0.28, fr * 0.09, fr * 0.14, rgb(60, 40, 30));
    c.circle(fx - fr * 0.62, fy + fr * 0.10, fr * 0.12, rgb(255, 150, 120, 0.6));
    c.circle(fx + fr * 0.62, fy + fr * 0.10, fr * 0.12, rgb(255, 150, 120, 0.6));
  } else {
    drawEye(c, fx - fr * 0.36, fy - fr * 0.28, fr * 0.42, fr * 0.26, rgb(220, 25, 10), true, 111);
    drawEye(c, fx + fr * 0.36, fy - fr * 0.28, fr * 0.42, fr * 0.26, rgb(220, 25, 10), true, 112);
  }
  // Mouth: a wide half-moon with a row of teeth.
  std::vector<Point> mouth = Canvas::arc(fx, fy + fr * 0.08, fr * 0.62, 0.0, dm::kPi, 24);
  // The arc covers only half a circle, so closing the shape gives the flat upper edge at 0.08 fr
  // below the centre. The lowest point is at 0.08 + 0.62 = 0.70 fr.
  c.polygon(mouth, horror ? rgb(8, 0, 0) : rgb(150, 30, 40));
  if (!horror) {
    // Half the strip is 0.52 fr wide. At its lower edge the mouth is still about 0.60 fr to each
    // side, so the square corners stay inside the curve.
    c.rect(fx - fr * 0.52, fy + fr * 0.08, fx + fr * 0.52, fy + fr * 0.24, {1, 1, 1, 1});
    // Starts at 1 and stops at 5 because the strip's own ends bound the outer teeth: five lines
    // make six teeth.
    for (int i = 1; i < 6; ++i) {
      const double tx = fx - fr * 0.52 + fr * 1.04 * i / 6;
      c.line(tx, fy + fr * 0.09, tx, fy + fr * 0.23, 2, rgb(210, 210, 210));
    }
    c.ellipse(fx, fy + fr * 0.52, fr * 0.22, fr * 0.1, rgb(235, 90, 100));
    sparkle(c, fx + fr * 0.70, fy + fr * 0.05, 26, {1, 1, 1, 1});
    sparkle(c, fx - fr * 0.80, fy - fr * 0.55, 18, {1, 1, 1, 1});
  } else {
    // Sharp teeth, top and bottom.
    for (int i = 0; i < 9; ++i) {
      // Each tooth begins where the last one ended, and nine of them fill -0.58 to 0.58 fr, just
      // short of the mouth's corners at 0.62.
      const double t0 = fx - fr * 0.58 + fr * 1.16 * i / 9;
      const double t1 = t0 + fr * 1.16 / 9;
      c.polygon({{t0, fy + fr * 0.08}, {t1, fy + fr * 0.08}, {(t0 + t1) / 2, fy + fr * 0.30}},
                rgb(200, 190, 160));
    }
    for (int i = 0; i < 6; ++i) {
      const double t0 = fx - fr * 0.40 + fr * 0.8 * i / 6;
      const double t1 = t0 + fr * 0.8 / 6;
      // Puts the bases at 80 per cent of the mouth's depth, 0.08 + 0.496 = 0.576 fr below the
      // centre. The tips rise to 0.376 fr, which leaves a dark gap under the upper tips at 0.30.
      const double by = fy + fr * 0.08 + fr * 0.62 * 0.8;
      c.polygon({{t0, by}, {t1, by}, {(t0 + t1) / 2, by - fr * 0.2}}, rgb(180, 170, 140));
    }
    drips(c, fx - fr * 0.4, fx + fr * 0.4, fy + fr * 0.66, 6, fr * 0.5, 9, kBlood, 113);
    Rng rng(114);
    // Flies. Draws are taken one per statement: argument order is up to the compiler.
    for (int i = 0; i < 30; ++i) {
      const double x = rng.range(0, w);
      // Stopping at 0.8 of the height keeps the flies off the banner, which starts at 0.85.
      const double y = rng.range(0, h * 0.8);
      const double r = rng.range(1.5, 3.5);
      c.circle(x, y, r, rgb(5, 0, 0));
    }
  }
  // Tube in the corner.
  const double tx = w * 0.80, ty = h * 0.70;
  // The tube's place scales with the poster but its size is fixed in pixels. It is painted after
  // the flies, so it covers any that fall there.
  c.roundRect(tx - 30, ty - 70, tx + 30, ty + 60, 12, horror ? rgb(60, 50, 50) : Color{1, 1, 1, 1});
  c.rect(tx - 30, ty - 20, tx + 30, ty + 10, horror ? rgb(100, 0, 0) : rgb(0, 120, 190));
  // The cap starts 2 pixels above the tube's lower end, so the two overlap without a seam.
  c.roundRect(tx - 14, ty + 58, tx + 14, ty + 80, 4, horror ? rgb(30, 20, 20) : rgb(0, 90, 150));

  if (!horror) {
    shadowText(c, style(f.bold, fitSize(f.bold, "BRIGHTSMILE", w * 0.86, 80), rgb(0, 100, 170)),
               "BRIGHTSMILE", w / 2.0, h * 0.08, {1, 1, 1, 0.9}, 4);
    drawText(c, style(f.regular, 30, rgb(20, 90, 90)), "mint fresh, all day long", w / 2.0, h * 0.14);
    c.roundRect(w * 0.06, h * 0.85, w * 0.94, h * 0.95, 18, rgb(0, 100, 170));
    drawText(c, style(f.bold, fitSize(f.bold, "Smile! Your train is on time.", w * 0.8, 32), {1, 1, 1, 1}),
             "Smile! Your train is on time.", w / 2.0, h * 0.90);
  } else {
    c.roundRect(w * 0.06, h * 0.85, w * 0.94, h * 0.95, 18, rgb(12, 0, 0));
    // Runs after the banner but before the lettering, so the banner takes the finish and the words
    // stay on top of it.
    horrorFinish(c, 125);
    smearedText(c, style(f.bold, fitSize(f.bold, "KEEP SMILING", w * 0.86, 80), kInk), "KEEP SMILING",
                w / 2.0, h * 0.08, 121);
    drawText(c, style(f.regular, 30, rgb(185, 55, 45)), "it sees you smiling", w / 2.0, h * 0.14);
    smearedText(c, style(f.bold, fitSize(f.bold, "LOOK BEHIND YOU", w * 0.8, 32), kInk), "LOOK BEHIND YOU",
                w / 2.0, h * 0.90, 123);
  }
  return c;
}

}  // namespace assetgen::tex
