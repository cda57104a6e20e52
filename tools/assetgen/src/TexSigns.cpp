// Station signs: line name, a big station number and, on the second sign, where to go next.
#include <string>

#include "Motifs.h"
#include "Textures.h"

namespace assetgen::tex {
namespace {

const Color kLineBlue = rgb(0, 115, 190);
const Color kNavy = rgb(18, 36, 80);

void arrowRight(Canvas& c, double x, double y, double len, double thick, Color col) {
  c.rect(x, y - thick / 2, x + len - thick * 1.2, y + thick / 2, col);
  c.polygon(
      {{x + len - thick * 2.0, y - thick * 1.4}, {x + len, y}, {x + len - thick * 2.0, y + thick * 1.4}},
      col);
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
    c.roundRect(tx - 6, lowY - 26, tx + 220, lowY + 26, 8, rgb(0, 150, 70));
    drawText(c, {&f.bold, 34, {1, 1, 1, 1}, Align::Left, 2.0}, "EXIT", tx + 8, lowY);
    arrowRight(c, tx + 130, lowY, 76, 12, {1, 1, 1, 1});
  } else {
    const std::string next = "NEXT " + std::to_string(station + 1);
    drawText(c, {&f.bold, 34, rgb(255, 200, 60), Align::Left, 1.0}, next, tx, lowY);
    arrowRight(c, tx + f.bold.width(next, 34, 1.0) + 20, lowY, 80, 12, rgb(255, 200, 60));
  }
  return c;
}

}  // namespace assetgen::tex
