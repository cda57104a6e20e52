#pragma once
#include <cstdint>
#include <vector>

#include "DetMath.h"

// A float RGBA picture with antialiased shape drawing. Shapes are signed distance
// functions; coverage comes from the distance at each pixel centre, so edges are smooth
// and the result depends only on IEEE arithmetic.
namespace assetgen {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};
Color rgb(int r, int g, int b, double a = 1.0);  // from 0..255 components
Color mix(Color a, Color b, double t);
Color scaled(Color c, double k);  // brightness scaled, alpha kept
Color withAlpha(Color c, double a);

struct Point {
  double x = 0, y = 0;
};

class Mask;

class Canvas {
 public:
  Canvas(int width, int height, Color fill);

  int width() const { return w_; }
  int height() const { return h_; }
  Color& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
  const Color& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

  // Tileable textures draw shapes wrapped around the edges.
  void setWrap(bool wrap) { wrap_ = wrap; }

  void blend(int x, int y, Color c, double coverage);

  // Fills every pixel whose centre lies inside `sdf` (negative inside), within the box.
  template <class Sdf>
  void fillSdf(double x0, double y0, double x1, double y1, Sdf sdf, Color c);

  // Paints every pixel in the box with colour f(x, y), blended over what is there.
  template <class Shader>
  void shade(int x0, int y0, int x1, int y1, Shader f);

  void rect(double x0, double y0, double x1, double y1, Color c);
  void roundRect(double x0, double y0, double x1, double y1, double radius, Color c);
  void frame(double x0, double y0, double x1, double y1, double thickness, Color c);
  void circle(double cx, double cy, double r, Color c);
  void ring(double cx, double cy, double r, double thickness, Color c);
  void ellipse(double cx, double cy, double rx, double ry, Color c);
  void line(double x0, double y0, double x1, double y1, double width, Color c);
  void polyline(const std::vector<Point>& pts, double width, Color c);
  void polygon(const std::vector<Point>& pts, Color c);
  // Points along a circular arc from angle a0 to a1 (radians, y down).
  static std::vector<Point> arc(double cx, double cy, double r, double a0, double a1, int steps);

  void verticalGradient(int x0, int y0, int x1, int y1, Color top, Color bottom);
  // Darkens towards the corners by up to `strength`.
  void vignette(double strength);
  // Adds per-pixel grain of +-amount from a seeded hash.
  void grain(double amount, std::uint32_t seed);

  void paint(const Mask& m, Color c, int dx = 0, int dy = 0);

  // 8-bit RGBA or RGB rows, rounded; what the PNG encoder takes.
  std::vector<std::uint8_t> toBytes(int channels) const;

 private:
  int w_;
  int h_;
  bool wrap_ = false;
  std::vector<Color> px_;
};

template <class Sdf>
void Canvas::fillSdf(double x0, double y0, double x1, double y1, Sdf sdf, Color c) {
  const int reps = wrap_ ? 1 : 0;
  for (int oy = -reps; oy <= reps; ++oy) {
    for (int ox = -reps; ox <= reps; ++ox) {
      const double sx = ox * w_;
      const double sy = oy * h_;
      const int ix0 = static_cast<int>(dm::clamp(x0 + sx - 2.0, 0.0, w_));
      const int iy0 = static_cast<int>(dm::clamp(y0 + sy - 2.0, 0.0, h_));
      const int ix1 = static_cast<int>(dm::clamp(x1 + sx + 2.0, 0.0, w_));
      const int iy1 = static_cast<int>(dm::clamp(y1 + sy + 2.0, 0.0, h_));
      for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
          const double d = sdf(x + 0.5 - sx, y + 0.5 - sy);
          const double cov = dm::clamp(0.5 - d, 0.0, 1.0);
          if (cov > 0.0) blend(x, y, c, cov);
        }
      }
    }
  }
}

template <class Shader>
void Canvas::shade(int x0, int y0, int x1, int y1, Shader f) {
  for (int y = y0 < 0 ? 0 : y0; y < (y1 > h_ ? h_ : y1); ++y) {
    for (int x = x0 < 0 ? 0 : x0; x < (x1 > w_ ? w_ : x1); ++x) {
      blend(x, y, f(x, y), 1.0);
    }
  }
}

}  // namespace assetgen
