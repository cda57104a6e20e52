// The cards above a car's windows: a long strip each, read from a seat across the aisle. The
// cars are the same at every station, so these never change.
#include "Motifs.h"
#include "Textures.h"

namespace assetgen::tex {
Canvas carCard(const DrawContext& dc, int card) {
  const int w = dc.width;
  const int h = dc.height;
  const Fonts& f = dc.fonts;
  Canvas c(w, h, {0, 0, 0, 1});
  switch (card) {
    case 1: {
      // The line at night: a route strip with its stops, the one you are on circled.
      c.verticalGradient(0, 0, w, h, rgb(18, 30, 62), rgb(8, 14, 32));
      drawText(c, style(f.bold, h * 0.2, rgb(245, 240, 225), Align::Left), "NIGHT SERVICE", w * 0.04,
               h * 0.24);
      drawText(c, style(f.regular, h * 0.12, rgb(190, 205, 230), Align::Left),
               "A train every twelve minutes, all night", w * 0.04, h * 0.45);
      const double y = h * 0.74;
      c.line(w * 0.06, y, w * 0.94, y, h * 0.05, rgb(0, 150, 210));
      for (int i = 0; i < 9; ++i) {
        const double x = w * (0.06 + 0.11 * i);
        c.circle(x, y, h * 0.045, {1, 1, 1, 1});
        if (i == 8) c.ring(x, y, h * 0.09, h * 0.02, rgb(245, 140, 40));
      }
      break;
    }
    case 2: {
      // A mattress maker's card: a pale moon over a sleeping town.
      c.verticalGradient(0, 0, w, h, rgb(235, 225, 245), rgb(200, 190, 225));
      c.circle(w * 0.86, h * 0.42, h * 0.3, rgb(255, 250, 220));
      c.circle(w * 0.89, h * 0.36, h * 0.27, rgb(225, 215, 240));
      for (int i = 0; i < 7; ++i) {
        const double x0 = w * (0.64 + 0.048 * i), top = h * (0.62 - 0.05 * (i % 3));
        c.rect(x0, top, x0 + w * 0.042, h, rgb(120, 105, 160));
      }
      drawText(c, style(f.bold, h * 0.22, rgb(70, 50, 110), Align::Left), "Sleep deeper.", w * 0.04, h * 0.3);
      drawText(c, style(f.regular, h * 0.13, rgb(90, 75, 130), Align::Left), "Lantern Mattresses, since 1931",
               w * 0.04, h * 0.6);
      break;
    }
    default: {
      // The line's own notice about things left behind.
      c.verticalGradient(0, 0, w, h, rgb(250, 214, 60), rgb(238, 190, 40));
      c.rect(0, h * 0.86, w, h, rgb(30, 30, 30));
      for (int i = 0; i < 24; ++i) {
        const double x = i * w / 24.0;
        c.polygon({{x, h * 0.86}, {x + w / 48.0, h * 0.86}, {x + w / 24.0, h * 1.0}, {x + w / 48.0, h * 1.0}},
                  rgb(250, 214, 60));
      }
      drawText(c, style(f.bold, h * 0.22, rgb(25, 25, 25), Align::Left), "LEFT SOMETHING BEHIND?", w * 0.04,
               h * 0.3);
      drawText(c, style(f.regular, h * 0.13, rgb(40, 40, 40), Align::Left),
               "Ask the staff at any station. Do not go back for it.", w * 0.04, h * 0.62);
      break;
    }
  }
  return c;
}

}  // namespace assetgen::tex
