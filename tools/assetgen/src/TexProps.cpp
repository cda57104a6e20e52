// Textures for single props: train sides, marker, clock, exit sign, vending machine, can
// label, the line map on the wall and the placeholder shown for a path that names no texture.
#include <algorithm>
#include <string>

#include "Motifs.h"
#include "Noise.h"
#include "Textures.h"

namespace assetgen::tex {
namespace {

// The path has 91 points, with t going from 0 to 1. The seed sets both the number of loops and the
// phase of the swelling, so each tag looks different yet repeats exactly.
void scribble(Canvas& c, double x, double y, double span, Color col, std::uint32_t seed) {
  // A looping tag: the pen drifts right while circling, like fast cursive.
  Rng rng(seed);
  std::vector<Point> pts;
  const double r = span * 0.12;
  const double loops = rng.range(3.0, 4.5);
  for (int i = 0; i <= 90; ++i) {
    const double t = i / 90.0;
    const double a = t * loops * dm::kTwoPi;
    // The radius swings between 0.2 and 1.2 times r, so it never reaches zero or turns inside out.
    // For a span of 200, r is 24 and the loops measure about 5 to 29. The seed's remainder gives
    // the phase: 403 gives 15.
    const double rr = r * (0.7 + 0.5 * dm::sin(t * 7.0 + static_cast<double>(seed % 97U)));
    pts.push_back(
        {x + span * t + rr * dm::cos(a), y + rr * 1.4 * dm::sin(a) + span * 0.08 * dm::sin(t * 3.0)});
  }
  // The same path is stroked three times, widest first: the 15 pixel dark stroke shows 3 pixels
  // either side of the 9 pixel colour, and the thin white one is the shine. Any other order would
  // hide a layer.
  c.polyline(pts, 15, rgb(10, 10, 12));
  c.polyline(pts, 9, col);
  c.polyline(pts, 2.5, {1, 1, 1, 0.45});
}

}  // namespace

// Both variants start from the same clean livery; dirt is only layered on top, so a change to the
// bands or joints shows in both.
Canvas trainLivery(const DrawContext& dc, bool dirty) {
  const int w = dc.width;
  const int h = dc.height;
  Canvas c(w, h, rgb(220, 224, 228));
  c.setWrap(true);
  c.verticalGradient(0, 0, w, h, rgb(232, 235, 238), rgb(196, 200, 206));
  c.rect(0, 0, w, h * 0.06, rgb(120, 125, 132));          // roof edge
  c.rect(0, h * 0.58, w, h * 0.72, rgb(0, 115, 190));     // line band
  c.rect(0, h * 0.745, w, h * 0.775, rgb(245, 140, 40));  // pin stripe
  c.rect(0, h * 0.86, w, h, rgb(84, 88, 96));             // skirt
  for (int i = 0; i < 4; ++i) {
    const double x = w * i / 4.0;
    // The first joint is centred on x = 0, so half its width lies outside the left edge; it is
    // drawn while setWrap(true) is in force. Joints and rivets come after the bands so that they
    // stay visible across them.
    c.line(x, h * 0.06, x, h * 0.86, 2, rgb(150, 155, 162));
    for (double y = h * 0.1; y < h * 0.84; y += 18) c.circle(x + 6, y, 2, rgb(170, 175, 180));
  }
  c.line(0, h * 0.30, w, h * 0.30, 1.5, rgb(180, 185, 190));
  if (dirty) {
    c.setWrap(false);
    // Grime collects towards the bottom.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const double n = fbm(x / 64.0, y / 64.0, 8, 5, 401);
        // The amount grows down the side and the noise breaks it up. With noise at 0.5 it is 0.25
        // at the top and nearly 0.85 at the bottom; with 0.2 at the top it would be -0.11, clamped
        // to 0, which leaves a clean patch. After the factor of 0.75, the blend stays below 0.64,
        // so the livery shows through everywhere.
        const double k = dm::clamp(0.25 + 0.6 * (y / static_cast<double>(h)) + (n - 0.5) * 1.2, 0.0, 0.85);
        c.blend(x, y, rgb(70, 58, 40), k * 0.75);
      }
    }
    // Rust running down from the rivet lines.
    Rng rng(402);
    for (int i = 0; i < 40; ++i) {
      const double x = rng.range(0, w);
      const double y = rng.range(h * 0.05, h * 0.6);
      const double len = rng.range(20, 110);
      // Each streak is ten short segments whose opacity falls from 0.5 to 0.05. Every segment
      // starts again at x and only its lower end wanders, by up to a pixel.
      for (int k = 0; k < 10; ++k) {
        // Both random values are taken before the call because C++ does not fix the order in which
        // arguments are evaluated; inside the call they could swap between compilers and change
        // the texture.
        const double wander = rng.range(-1, 1);
        const double width = rng.range(2, 5);
        c.line(x, y + len * k / 10, x + wander, y + len * (k + 1) / 10, width,
               rgb(130, 60, 20, 0.5 * (1.0 - k / 10.0)));
      }
    }
    scribble(c, w * 0.05, h * 0.40, 200, rgb(230, 40, 160), 403);
    scribble(c, w * 0.45, h * 0.25, 160, rgb(60, 210, 90), 404);
    scribble(c, w * 0.62, h * 0.55, 180, rgb(140, 80, 230), 405);
    c.circle(w * 0.30, h * 0.78, 18, rgb(240, 220, 40, 0.8));
    // These drips use the first tag's colour and start a little below its line, so they read as
    // its paint running.
    drips(c, w * 0.05, w * 0.40, h * 0.45, 6, 40, 4, rgb(230, 40, 160, 0.8), 406);
    // Scratches and grain go on last, to mark paint, dirt and tags alike.
    scratches(c, 60, {1, 1, 1, 0.25}, 407);
    c.grain(0.03, 408);
  } else {
    c.grain(0.008, 409);
  }
  return c;
}

Canvas queueMarker(const DrawContext& dc) {
  const int w = dc.width;
  const int h = dc.height;
  Canvas c(w, h, rgb(120, 122, 125));
  // The grain is added before the painted shapes, so it stays on the bare floor around them.
  c.grain(0.03, 501);
  c.roundRect(10, 10, w - 10, h - 10, 14, rgb(245, 200, 30));
  // This inset is 14 pixels deeper than the yellow one, which leaves a yellow border of that
  // width.
  c.roundRect(24, 24, w - 24, h - 24, 8, rgb(40, 40, 44));
  // Two shoe prints facing the track, chevrons above them.
  auto foot = [&](double x, double y, double s) {
    // Offsets and sizes both scale with s, so a print keeps its shape at any scale.
    c.ellipse(x, y, 18 * s, 32 * s, rgb(245, 200, 30));
    c.ellipse(x + 2 * s, y + 46 * s, 14 * s, 16 * s, rgb(245, 200, 30));
  };
  foot(w * 0.38, h * 0.60, 1.0);
  foot(w * 0.62, h * 0.60, 1.0);
  for (int i = 0; i < 2; ++i) {
    const double y = h * (0.26 + 0.11 * i);
    // The middle point is 26 pixels higher than the ends, so each chevron points up.
    c.polyline({{w * 0.30, y + 20}, {w * 0.5, y - 6}, {w * 0.70, y + 20}}, 12, rgb(245, 200, 30));
  }
  return c;
}

Canvas timeSign(const DrawContext& dc) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, rgb(30, 32, 36));
  // The radius follows the width alone, so the texture must be at least 0.9 times as high as it is
  // wide or the dial is cut off.
  const double cx = w / 2.0, cy = h / 2.0, r = w * 0.45;
  c.circle(cx, cy, r, rgb(60, 62, 66));
  c.circle(cx, cy, r * 0.92, rgb(248, 248, 244));
  for (int i = 0; i < 60; ++i) {
    // Angles run clockwise from twelve, which is why x takes the sine and y subtracts the cosine.
    // Mark 15 is a quarter turn and lands at three o'clock. The numerals and hands use the same
    // convention.
    const double a = dm::kTwoPi * i / 60;
    const bool hour = i % 5 == 0;
    const double r0 = r * (hour ? 0.74 : 0.82);
    c.line(cx + r0 * dm::sin(a), cy - r0 * dm::cos(a), cx + r * 0.87 * dm::sin(a), cy - r * 0.87 * dm::cos(a),
           hour ? 5 : 2, rgb(20, 20, 24));
  }
  const char* numerals[4] = {"12", "3", "6", "9"};
  for (int i = 0; i < 4; ++i) {
    const double a = dm::kTwoPi * i / 4;
    drawText(c, {&f.bold, 26, rgb(20, 20, 24), Align::Center, 0.0}, numerals[i], cx + r * 0.58 * dm::sin(a),
             cy - r * 0.58 * dm::cos(a));
  }
  drawText(c, {&f.regular, 13, rgb(0, 115, 190), Align::Center, 1.0}, "OSTWICK", cx, cy + r * 0.35);
  // Ten past ten.
  const double ha = dm::kTwoPi * (10 + 10 / 60.0) / 12;
  // The minute hand stands at 60 degrees. The hour hand's 10 + 10/60 hours give 305 degrees, 5
  // beyond the ten, as on a real clock.
  const double ma = dm::kTwoPi * 10 / 60;
  c.line(cx, cy, cx + r * 0.45 * dm::sin(ha), cy - r * 0.45 * dm::cos(ha), 9, rgb(20, 20, 24));
  c.line(cx, cy, cx + r * 0.68 * dm::sin(ma), cy - r * 0.68 * dm::cos(ma), 6, rgb(20, 20, 24));
  // Three times the minute angle is 180 degrees, so the second hand points at the six. The flipped
  // signs at its start give it a short tail on the other side of the hub.
  c.line(cx - r * 0.12 * dm::sin(ma * 3), cy + r * 0.12 * dm::cos(ma * 3), cx + r * 0.75 * dm::sin(ma * 3),
         cy - r * 0.75 * dm::cos(ma * 3), 2, rgb(210, 40, 30));
  c.circle(cx, cy, 7, rgb(210, 40, 30));
  return c;
}

Canvas exitSign(const DrawContext& dc) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, rgb(0, 150, 70));
  c.verticalGradient(0, 0, w, h, rgb(20, 175, 85), rgb(0, 130, 60));
  c.frame(8, 8, w - 8, h - 8, 6, {1, 1, 1, 1});
  // One row, as on a long sign over a way out: the word in Korean over the English, then an
  // arrow pointing straight on.
  const std::string ko = korean("sign.exit"), en = english("sign.exit");
  // The 4.0 given to fitSize and the one in the style must stay equal, so that the size is worked
  // out for the text as it is drawn. The width limit keeps both words between 0.15 and 0.61 of the
  // sign, left of the arrow.
  drawText(c, {&f.bold, fitSize(f.bold, ko, w * 0.46, h * 0.40, 4.0), {1, 1, 1, 1}, Align::Center, 4.0}, ko,
           w * 0.38, h * 0.38);
  drawText(c, {&f.bold, fitSize(f.bold, en, w * 0.46, h * 0.26, 4.0), {1, 1, 1, 1}, Align::Center, 4.0}, en,
           w * 0.38, h * 0.74);
  const double xc = w * 0.8;
  // The arrow is measured in heights, so it keeps its proportions on a sign of any length. The
  // shaft starts above the base of the head, and the overlap avoids a seam.
  c.rect(xc - h * 0.07, h * 0.42, xc + h * 0.07, h * 0.8, {1, 1, 1, 1});
  c.polygon({{xc - h * 0.24, h * 0.46}, {xc, h * 0.16}, {xc + h * 0.24, h * 0.46}}, {1, 1, 1, 1});
  return c;
}

Canvas vendingMachine(const DrawContext& dc) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, rgb(185, 30, 40));
  c.verticalGradient(0, 0, w, h, rgb(205, 40, 48), rgb(150, 20, 30));
  c.rect(0, 0, w, h * 0.14, rgb(250, 245, 235));
  drawText(c, {&f.bold, fitSize(f.bold, "SUNNY FIZZ", w * 0.8, 30), rgb(200, 35, 40), Align::Center, 0.0},
           "SUNNY FIZZ", w / 2.0, h * 0.07);
  // Glass front with three shelves of cans.
  const double gx0 = w * 0.06, gx1 = w * 0.68, gy0 = h * 0.19, gy1 = h * 0.74;
  c.roundRect(gx0, gy0, gx1, gy1, 6, rgb(25, 35, 50));
  const Color cans[4] = {rgb(30, 160, 150), rgb(250, 210, 40), rgb(230, 80, 40), rgb(120, 70, 200)};
  // Four shelves; a can is about twice as tall as it is wide, whatever the texture's shape.
  const double shelf = (gy1 - gy0) / 4.0;
  for (int row = 0; row < 4; ++row) {
    // sy is the lower edge of the row's shelf board, which is 4 pixels thick; the cans stand on
    // its top at sy - 4.
    const double sy = gy0 + shelf * (row + 1);
    for (int i = 0; i < 5; ++i) {
      // Five equal pitches, with each can 8 pixels narrower than its pitch, leave a margin of 12
      // pixels at both ends of the glass.
      const double cx = gx0 + 12 + i * (gx1 - gx0 - 16) / 5.0;
      const double cw = (gx1 - gx0 - 16) / 5.0 - 8;
      // The shelf height caps the can: at 40 wide it would be 76 high, but a shelf of 60 limits it
      // to 50.
      const double ch = std::min(shelf - 10, cw * 1.9);
      // Adding the row shifts the colours by one on each shelf, so no can stands above another of
      // its own colour.
      const Color col = cans[(row + i) % 4];
      c.roundRect(cx, sy - 4 - ch, cx + cw, sy - 4, 4, col);
      c.rect(cx, sy - 4 - ch * 0.72, cx + cw, sy - 4 - ch * 0.5, {1, 1, 1, 0.85});
      c.rect(cx + 3, sy - 2 - ch, cx + 6, sy - 6, {1, 1, 1, 0.35});
    }
    c.rect(gx0 + 4, sy - 4, gx1 - 4, sy, rgb(150, 155, 160));
  }
  // The gleam is painted after the cans and shelves because it lies on the glass in front of them.
  c.polygon({{gx0 + 20, gy1}, {gx0 + 70, gy0}, {gx0 + 100, gy0}, {gx0 + 50, gy1}}, {1, 1, 1, 0.12});
  // Selection panel.
  const double px0 = w * 0.74, px1 = w * 0.94;
  c.roundRect(px0, gy0, px1, gy1, 6, rgb(40, 40, 46));
  c.rect(px0 + 6, gy0 + 8, px1 - 6, gy0 + 30, rgb(20, 60, 30));
  drawText(c, {&f.bold, 14, rgb(120, 255, 140), Align::Center, 0.0}, "1.50", (px0 + px1) / 2, gy0 + 19);
  for (int i = 0; i < 6; ++i) {
    // The last button ends 134 pixels below the panel's top and the coin slot starts 26 above its
    // bottom, so the two stay apart only if the texture is at least about 291 high.
    const double by = gy0 + 44 + i * 16;
    c.roundRect(px0 + 8, by, px1 - 8, by + 10, 3, i % 2 ? rgb(230, 230, 230) : rgb(250, 210, 40));
  }
  c.roundRect((px0 + px1) / 2 - 4, gy1 - 26, (px0 + px1) / 2 + 4, gy1 - 8, 2, rgb(10, 10, 10));
  // Dispenser tray.
  c.roundRect(w * 0.14, h * 0.80, w * 0.62, h * 0.93, 6, rgb(20, 20, 24));
  c.rect(w * 0.14, h * 0.80, w * 0.62, h * 0.84, rgb(60, 60, 66));
  return c;
}

// The standard flavour, in the first of the can colours used behind the machine's glass.
Canvas canLabel(const DrawContext& dc) { return canLabelIn(dc, rgb(30, 160, 150), rgb(240, 140, 30)); }

// The machine's other flavours: the colours of the cans behind its glass.
Canvas canLabelIn(const DrawContext& dc, Color body, Color second) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  const double k = h / 256.0;  // the lettering keeps its share of a smaller label
  Canvas c(w, h, body);
  c.rect(0, 0, w, h * 0.08, rgb(200, 205, 210));
  c.rect(0, h * 0.92, w, h, rgb(200, 205, 210));
  c.rect(0, h * 0.40, w, h * 0.66, rgb(250, 250, 240));
  // The label wraps round the can, so the brand appears twice.
  for (int i = 0; i < 2; ++i) {
    const double x = w * (0.25 + 0.5 * i);
    // The body colour is reused for the lettering, so the word matches the can whichever flavour
    // is asked for.
    drawText(c, {&f.bold, 26 * k, body, Align::Center, 0.0}, "SUNNY", x, h * 0.47);
    drawText(c, {&f.bold, 26 * k, second, Align::Center, 0.0}, "FIZZ", x, h * 0.59);
    c.circle(x, h * 0.24, 26 * k, rgb(250, 215, 40));
    c.circle(x, h * 0.24, 20 * k, rgb(255, 240, 150));
  }
  c.grain(0.01, 601);
  return c;
}

Canvas placeholder(const DrawContext& dc) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, {0, 0, 0, 1});
  // Integer division: the width must be at least 8, or the cell is 0 and the loop divides by it. A
  // width that is not a multiple of 8 leaves a narrow extra column; at 100 the cell is 12 and the
  // last column 4 wide.
  const int cell = w / 8;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (((x / cell) + (y / cell)) % 2 == 0) c.at(x, y) = {1, 0, 1, 1};
    }
  }
  c.circle(w / 2.0, h / 2.0, w * 0.3, {0, 0, 0, 1});
  c.ring(w / 2.0, h / 2.0, w * 0.3, 8, {1, 1, 1, 1});
  drawText(c, {&f.bold, w * 0.42, {1, 1, 1, 1}, Align::Center, 0.0}, "?", w / 2.0, h / 2.0);
  return c;
}

Canvas lineMap(const DrawContext& dc) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  const Color blue = rgb(0, 115, 190), navy = rgb(18, 36, 80);
  Canvas c(w, h, rgb(244, 242, 234));
  const double head = h * 0.16;
  c.rect(0, 0, w, head, navy);
  const std::string name = korean("sign.map") + "  " + english("sign.map");
  // The title may reach 0.58 of the width and the right-aligned note goes no further left than
  // 0.62, so they cannot meet.
  drawText(c, {&f.bold, fitSize(f.bold, name, w * 0.54, head * 0.5, 2.0), {1, 1, 1, 1}, Align::Left, 2.0},
           name, w * 0.04, head / 2);
  const std::string here = korean("sign.here") + " " + english("sign.here");
  drawText(
      c, {&f.regular, fitSize(f.regular, here, w * 0.34, head * 0.34), rgb(200, 230, 250), Align::Right, 0.0},
      here, w * 0.96, head / 2);
  // The line runs left to right with a bend, a stop at each station; the streets behind it are
  // pale blocks and a river.
  for (int i = 0; i < 9; ++i) {
    const double bx = w * (0.05 + 0.105 * i), by = head + h * (0.12 + 0.07 * (i % 3));
    c.roundRect(bx, by, bx + w * 0.08, by + h * 0.16, 6, rgb(226, 224, 214));
    c.roundRect(bx + w * 0.01, by + h * 0.42, bx + w * 0.07, by + h * 0.55, 6, rgb(226, 224, 214));
  }
  // The points follow the upper bank to the right and the lower bank back. The river comes after
  // the blocks and covers those it crosses.
  c.polygon({{0, h * 0.78},
             {w * 0.4, h * 0.70},
             {w * 1.0, h * 0.86},
             {w * 1.0, h * 0.92},
             {w * 0.4, h * 0.77},
             {0, h * 0.85}},
            rgb(170, 205, 230));
  auto stop = [&](int i, double& x, double& y) {
    x = w * (0.1 + 0.114 * i);
    // The first four stops lie level at 0.42, then each drops by 0.06, so the eighth is at 0.66.
    // Both the line and the stops take their places from here, which keeps them together.
    y = h * (i < 4 ? 0.42 : 0.42 + 0.06 * (i - 3));
  };
  // Eight stops make seven segments. They are all drawn before any stop, otherwise a later segment
  // would run over a finished disc.
  for (int i = 0; i + 1 < 8; ++i) {
    double x0, y0, x1, y1;
    stop(i, x0, y0);
    stop(i + 1, x1, y1);
    c.line(x0, y0, x1, y1, 14, blue);
  }
  for (int i = 0; i < 8; ++i) {
    double x, y;
    stop(i, x, y);
    c.circle(x, y, 15, {1, 1, 1, 1});
    c.ring(x, y, 15, 5, blue);
    const std::string num = std::to_string(i + 1);
    drawText(c, {&f.bold, 15, navy, Align::Center, 0.0}, num, x, y);
    // Names above and below the line by turns, so neighbours do not run into each other: the
    // Korean over the English.
    const double nameY = i % 2 ? y + 28 : y - 38;
    // i counts from 0 but stations from 1. The two rows sit 28 and 42 pixels below the stop, or 38
    // and 24 above it, clear of the disc's radius of 15.
    drawText(c, {&f.bold, 13, navy, Align::Center, 0.0}, stationName(i + 1, true), x, nameY);
    drawText(c, {&f.regular, 10, navy, Align::Center, 0.0}, stationName(i + 1), x, nameY + 14);
  }
  // The frame comes last because the header and the river run to the edges and would cover it.
  c.frame(5, 5, w - 5, h - 5, 4, navy);
  return c;
}

}  // namespace assetgen::tex
