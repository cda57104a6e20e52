#include "AppIcons.h"

#include <numbers>

#include "Canvas.h"
#include "PngEncode.h"

namespace assetgen {
namespace {

// A tunnel's mouth at night with a train's two lamps far inside it, over the platform's edge
// line. `inset` shrinks the picture towards the middle (the background still fills the square),
// so a maskable icon keeps it inside the circle a phone may cut out.
Canvas drawIcon(int size, double inset) {
  const double s = size;
  auto at = [&](double x, double y) {
    return Point{(0.5 + (x - 0.5) * inset) * s, (0.5 + (y - 0.5) * inset) * s};
  };
  auto len = [&](double v) { return v * inset * s; };
  Canvas c(size, size, rgb(12, 11, 10));
  c.verticalGradient(0, 0, size, size, rgb(38, 34, 29), rgb(12, 11, 10));
  // The mouth: a round arch over straight sides.
  std::vector<Point> mouth;
  for (const Point& p : Canvas::arc(0.5, 0.42, 0.28, std::numbers::pi, 2 * std::numbers::pi, 48))
    mouth.push_back(at(p.x, p.y));
  std::vector<Point> rim = mouth;
  rim.insert(rim.begin(), at(0.22, 0.86));
  rim.push_back(at(0.78, 0.86));
  mouth.push_back(at(0.78, 0.86));
  mouth.insert(mouth.begin(), at(0.22, 0.86));
  c.polygon(mouth, rgb(5, 5, 6));
  c.polyline(rim, len(0.035), rgb(96, 88, 76));
  // The lamps, with their glow in the dark.
  for (const double x : {0.43, 0.57}) {
    const Point p = at(x, 0.68);
    c.circle(p.x, p.y, len(0.10), rgb(255, 214, 140, 0.08));
    c.circle(p.x, p.y, len(0.06), rgb(255, 214, 140, 0.18));
    c.circle(p.x, p.y, len(0.028), rgb(255, 236, 190));
  }
  // The platform's edge line in front of it.
  const Point a = at(0.12, 0.87), b = at(0.88, 0.905);
  c.rect(a.x, a.y, b.x, b.y, rgb(168, 140, 62));
  c.vignette(0.45);
  return c;
}

}  // namespace

std::vector<Asset> appIcons() {
  return {
      {"icon-192.png", encodePng(drawIcon(192, 1.0), 3)},
      {"icon-512.png", encodePng(drawIcon(512, 1.0), 3)},
      {"icon-maskable-512.png", encodePng(drawIcon(512, 0.76), 3)},
  };
}

}  // namespace assetgen
