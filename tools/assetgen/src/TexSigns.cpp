// The signs that teach the station: the station signs (this station's number and name, or the
// next station's), the trains' numbers on the cars and on the platform floor, and the guide
// poster with the rules of the line.
#include <string>

#include "Motifs.h"
#include "Textures.h"

namespace assetgen::tex {
namespace {

const Color kLineBlue = rgb(0, 115, 190);
const Color kNavy = rgb(18, 36, 80);
const Color kWhite{1, 1, 1, 1};

// Each train's own colour, the same on its cars, on the floor before its doors and on the guide.
Color trainColour(int train) { return train == 1 ? kLineBlue : rgb(225, 135, 20); }

// A train's number in a roundel of its colour.
void trainRoundel(Canvas& c, const Fonts& f, int train, double cx, double cy, double r) {
  c.circle(cx, cy, r, kWhite);
  c.circle(cx, cy, r * 0.86, trainColour(train));
  drawText(c, {&f.bold, r * 1.25, kWhite, Align::Center, 0.0}, std::to_string(train), cx, cy);
}

}  // namespace

Canvas stationSign(const DrawContext& dc, int station, int variant) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  const std::string num = std::to_string(station);
  Canvas c(w, h, kNavy);
  c.verticalGradient(0, 0, w, h, rgb(26, 48, 100), rgb(14, 28, 64));
  // Line strip along the top.
  const double strip = h * 0.2;
  c.rect(0, 0, w, strip, kLineBlue);
  c.circle(w * 0.05 + strip * 0.35, strip / 2, strip * 0.36, {1, 1, 1, 1});
  c.ring(w * 0.05 + strip * 0.35, strip / 2, strip * 0.24, strip * 0.1, kLineBlue);
  drawText(c, {&f.bold, strip * 0.5, {1, 1, 1, 1}, Align::Left, 3.0}, "OSTWICK", w * 0.05 + strip * 0.85,
           strip / 2);
  drawText(c, {&f.regular, strip * 0.36, rgb(200, 230, 250), Align::Right, 0.0}, "LINE 1", w * 0.95,
           strip / 2);
  c.frame(4, 4, w - 4, h - 4, 3, {1, 1, 1, 0.6});

  // The number, large and plain.
  const double cx = w * 0.22, cy = strip + (h - strip) * 0.5, r = (h - strip) * 0.40;
  c.circle(cx, cy, r, {1, 1, 1, 1});
  c.ring(cx, cy, r - 5, 6, kLineBlue);
  drawText(c, {&f.bold, r * 1.45, kNavy, Align::Center, 0.0}, num, cx, cy);

  const double tx = w * 0.42;
  drawText(c, {&f.bold, fitSize(f.bold, "STATION " + num, w * 0.52, 54), {1, 1, 1, 1}, Align::Left, 0.0},
           "STATION " + num, tx, strip + (h - strip) * 0.30);
  const double lowY = strip + (h - strip) * 0.72;
  if (variant == 1) {
    drawText(c,
             {&f.regular, fitSize(f.regular, std::string(stationName(station)), w * 0.54, 32),
              rgb(190, 205, 230), Align::Left, 0.0},
             stationName(station), tx, lowY);
  } else if (station >= 8) {
    // The last station: no arrow, which would seem to point at one of the trains.
    const std::string last = "LAST STOP - EXIT OPEN";
    drawText(c, {&f.bold, fitSize(f.bold, last, w * 0.54, 30, 1.0), rgb(120, 230, 150), Align::Left, 1.0},
             last, tx, lowY);
  } else {
    // The next station by number and name, with no arrow, which would seem to point at a train.
    const std::string next =
        "NEXT: " + std::to_string(station + 1) + " " + std::string(stationName(station + 1));
    drawText(c, {&f.bold, fitSize(f.bold, next, w * 0.54, 30, 1.0), rgb(255, 200, 60), Align::Left, 1.0},
             next, tx, lowY);
  }
  return c;
}

Canvas trainNumber(const DrawContext& dc, int train) {
  const int w = dc.width, h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, kNavy);
  c.verticalGradient(0, 0, w, h, rgb(26, 48, 100), rgb(14, 28, 64));
  c.frame(4, 4, w - 4, h - 4, 4, {1, 1, 1, 0.7});
  const std::string word = "TRAIN";
  drawText(c, {&f.bold, fitSize(f.bold, word, w * 0.8, h * 0.16, 4.0), kWhite, Align::Center, 4.0}, word,
           w / 2.0, h * 0.17);
  trainRoundel(c, f, train, w / 2.0, h * 0.6, h * 0.33);
  return c;
}

Canvas floorNumber(const DrawContext& dc, int train) {
  const int w = dc.width, h = dc.height;
  const Fonts& f = dc.fonts;
  // Paint on a worn grey square of floor.
  Canvas c(w, h, rgb(118, 118, 112));
  const Color paint = trainColour(train);
  c.roundRect(w * 0.04, h * 0.04, w * 0.96, h * 0.96, w * 0.1, {1, 1, 1, 0.9});
  c.roundRect(w * 0.08, h * 0.08, w * 0.92, h * 0.92, w * 0.08, paint);
  const std::string word = "TRAIN";
  drawText(c, {&f.bold, fitSize(f.bold, word, w * 0.7, h * 0.17, 3.0), kWhite, Align::Center, 3.0}, word,
           w / 2.0, h * 0.22);
  drawText(c, {&f.bold, h * 0.62, kWhite, Align::Center, 0.0}, std::to_string(train), w / 2.0, h * 0.62);
  return c;
}

Canvas rulesGuide(const DrawContext& dc) {
  const int w = dc.width, h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, rgb(246, 244, 236));
  const double headH = h * 0.15;
  c.rect(0, 0, w, headH, kLineBlue);
  const std::string title = "HOW TO RIDE";
  drawText(c, {&f.bold, fitSize(f.bold, title, w * 0.86, 58, 2.0), kWhite, Align::Center, 2.0}, title,
           w / 2.0, headH * 0.42);
  drawText(c, {&f.regular, 22, rgb(200, 230, 250), Align::Center, 0.0}, "Ostwick line - 8 stations", w / 2.0,
           headH * 0.78);

  // Four rules, each a sign on the left and two short lines beside it.
  const Color ink = rgb(30, 35, 45), soft = rgb(90, 95, 105);
  const double signX = w * 0.17, textX = w * 0.33, textW = w * 0.62;
  auto lines = [&](double y, std::string_view first, std::string_view second) {
    drawText(c, {&f.bold, fitSize(f.bold, first, textW, 34), ink, Align::Left, 0.0}, first, textX, y - 20);
    drawText(c, {&f.regular, fitSize(f.regular, second, textW, 28), soft, Align::Left, 0.0}, second, textX,
             y + 20);
  };
  const double rowH = (h * 0.9 - headH) / 4, r = rowH * 0.3;
  auto rowY = [&](int i) { return headH + rowH * (i + 0.5); };
  trainRoundel(c, f, 1, signX, rowY(0), r);
  lines(rowY(0), "All is normal?", "Board train 1.");
  trainRoundel(c, f, 2, signX, rowY(1), r);
  lines(rowY(1), "Anything wrong?", "Board train 2.");
  // An eye: look everywhere.
  drawEye(c, signX, rowY(2), r * 2.0, r * 1.1, kLineBlue, false, 7U);
  lines(rowY(2), "Look everywhere:", "down the underway, the vending machine.");
  c.circle(signX, rowY(3), r, rgb(0, 150, 70));
  drawText(c, {&f.bold, r * 1.2, kWhite, Align::Center, 0.0}, "8", signX, rowY(3));
  lines(rowY(3), "Reach station 8", "and leave by the exit.");
  c.rect(w * 0.06, h * 0.9, w * 0.94, h * 0.9 + 2, soft);
  drawText(c, {&f.regular, 20, rgb(150, 50, 45), Align::Center, 0.0},
           "A wrong train takes you back to station 1.", w / 2.0, h * 0.945);
  return c;
}

}  // namespace assetgen::tex
