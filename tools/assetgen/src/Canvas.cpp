/*
 * Rasterises shapes into a float RGBA pixel array. Most shape methods build a signed distance
 * function and a bounding box for `fillSdf`, which turns distance into coverage and hands each
 * touched pixel to `blend`; gradients get there through `shade`, and masks call `blend` directly.
 * Colours carry straight, not premultiplied, alpha. `vignette` and `grain` rewrite what is already
 * in the array, so they affect only what was drawn before them, and `toBytes` rounds the result to
 * 8 bits.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

#include "Mask.h"
#include "Noise.h"

namespace assetgen {

Color rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

Color mix(Color a, Color b, double t) {
  return {dm::lerp(a.r, b.r, t), dm::lerp(a.g, b.g, t), dm::lerp(a.b, b.b, t), dm::lerp(a.a, b.a, t)};
}

// Not clamped: k above 1 can push components past 1, and they stay so until `grain` or `toBytes`
// clamps them.
Color scaled(Color c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Color withAlpha(Color c, double a) { return {c.r, c.g, c.b, a}; }

Canvas::Canvas(int width, int height, Color fill)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, fill) {}

// Source-over compositing with no bounds check, so callers must clip x and y first.
void Canvas::blend(int x, int y, Color c, double coverage) {
  Color& d = at(x, y);
  const double a = dm::clamp(c.a * coverage, 0.0, 1.0);
  if (a <= 0.0) return;
  const double outA = a + d.a * (1.0 - a);
  if (outA <= 0.0) {
    d = {0, 0, 0, 0};
    return;
  }
  // The old colour's weight; dividing by outA returns the sum to straight alpha. Half-opaque red
  // over half-opaque blue: a = 0.5, keep = 0.25, outA = 0.75, giving r = 0.67 and b = 0.33.
  const double keep = d.a * (1.0 - a);
  d.r = (c.r * a + d.r * keep) / outA;
  d.g = (c.g * a + d.g * keep) / outA;
  d.b = (c.b * a + d.b * keep) / outA;
  d.a = outA;
}

namespace {

// hx and hy are half extents. Outside, the result is the distance to the nearest edge or corner;
// inside, minus the distance to the nearest side. With hx = 4, hy = 2, an offset of (7, 6) gives 5
// and (3, 0) gives -1.
double sdBox(double px, double py, double cx, double cy, double hx, double hy) {
  const double dx = std::fabs(px - cx) - hx;
  const double dy = std::fabs(py - cy) - hy;
  const double ox = std::max(dx, 0.0);
  const double oy = std::max(dy, 0.0);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0);
}

double sdSegment(double px, double py, Point a, Point b) {
  const double bax = b.x - a.x;
  const double bay = b.y - a.y;
  const double pax = px - a.x;
  const double pay = py - a.y;
  const double len2 = bax * bax + bay * bay;
  // h is the nearest point's position along the segment, clamped to its ends. A zero-length
  // segment takes h = 0 and so measures the distance to a.
  const double h = len2 > 0.0 ? dm::clamp((pax * bax + pay * bay) / len2, 0.0, 1.0) : 0.0;
  const double dx = pax - bax * h;
  const double dy = pay - bay * h;
  return std::sqrt(dx * dx + dy * dy);
}

// Starts inside out, so the first point added sets all four sides; callers return early on empty
// lists.
struct Bounds {
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  void add(Point p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
};

}  // namespace

void Canvas::rect(double x0, double y0, double x1, double y1, Color c) { roundRect(x0, y0, x1, y1, 0.0, c); }

void Canvas::roundRect(double x0, double y0, double x1, double y1, double radius, Color c) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  // The core box is shrunk by the radius, and subtracting the radius from its distance grows it
  // back with round corners. The radius must not exceed half the shorter side, or an extent turns
  // negative.
  const double hx = (x1 - x0) / 2 - radius;
  const double hy = (y1 - y0) / 2 - radius;
  fillSdf(
      x0, y0, x1, y1, [=](double x, double y) { return sdBox(x, y, cx, cy, hx, hy) - radius; }, c);
}

void Canvas::frame(double x0, double y0, double x1, double y1, double t, Color c) {
  const double cx = (x0 + x1) / 2;
  const double cy = (y0 + y1) / 2;
  // The band's centre line sits t / 2 inside the rectangle, so the whole thickness stays within
  // it. `ring` differs: its band straddles r.
  const double hx = (x1 - x0) / 2 - t / 2;
  const double hy = (y1 - y0) / 2 - t / 2;
  fillSdf(
      x0, y0, x1, y1, [=](double x, double y) { return std::fabs(sdBox(x, y, cx, cy, hx, hy)) - t / 2; }, c);
}

void Canvas::circle(double cx, double cy, double r, Color c) {
  fillSdf(
      cx - r, cy - r, cx + r, cy + r,
      [=](double x, double y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; }, c);
}

void Canvas::ring(double cx, double cy, double r, double t, Color c) {
  const double o = r + t / 2;
  fillSdf(
      cx - o, cy - o, cx + o, cy + o,
      [=](double x, double y) {
        return std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r) - t / 2;
      },
      c);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry, Color c) {
  const double m = std::min(rx, ry);
  fillSdf(
      cx - rx, cy - ry, cx + rx, cy + ry,
      [=](double x, double y) {
        const double nx = (x - cx) / rx;
        const double ny = (y - cy) / ry;
        // Scaled by the smaller radius, this is exact only along the shorter axis. With radii 10
        // and 5, a point 1 beyond the long end measures 0.5, so the edge is softer there.
        return (std::sqrt(nx * nx + ny * ny) - 1.0) * m;
      },
      c);
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, Color c) {
  polyline({{x0, y0}, {x1, y1}}, width, c);
}

void Canvas::polyline(const std::vector<Point>& pts, double width, Color c) {
  if (pts.empty()) return;
  Bounds b;
  for (const Point& p : pts) b.add(p);
  const double r = width / 2;
  // One fill over the nearest segment, so a translucent line does not darken where its segments
  // meet. Ends and joints come out round.
  fillSdf(
      b.x0 - r, b.y0 - r, b.x1 + r, b.y1 + r,
      [&](double x, double y) {
        double d = 1e18;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, sdSegment(x, y, pts[i], pts[i + 1]));
        // A single point has no segments and would leave d at 1e18; this draws it as a dot.
        if (pts.size() == 1) d = sdSegment(x, y, pts[0], pts[0]);
        return d - r;
      },
      c);
}

void Canvas::polygon(const std::vector<Point>& v, Color c) {
  if (v.size() < 3) return;
  Bounds b;
  for (const Point& p : v) b.add(p);
  // Exact distance to a simple polygon with a winding-parity sign.
  fillSdf(
      b.x0, b.y0, b.x1, b.y1,
      [&](double x, double y) {
        double d = 1e18;
        bool inside = false;
        // j starts at the last vertex, so the outline closes itself.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
          d = std::min(d, sdSegment(x, y, v[j], v[i]));
          // The strict test on both ends counts a vertex level with y once, not twice, and keeps
          // horizontal edges away from the division below.
          const bool c1 = v[i].y > y;
          const bool c2 = v[j].y > y;
          if (c1 != c2) {
            const double xi = v[i].x + (y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y);
            if (x < xi) inside = !inside;
          }
        }
        return inside ? -d : d;
      },
      c);
}

// Returns steps + 1 points, both ends included; steps must be positive. With y down, pi to 2 pi
// passes over the top.
std::vector<Point> Canvas::arc(double cx, double cy, double r, double a0, double a1, int steps) {
  std::vector<Point> pts;
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (a1 - a0) * i / steps;
    pts.push_back({cx + r * dm::cos(a), cy + r * dm::sin(a)});
  }
  return pts;
}

void Canvas::verticalGradient(int x0, int y0, int x1, int y1, Color top, Color bottom) {
  // The -1 lets the last row reach `bottom` exactly: 192 rows give 191 / 191. The minimum of 1
  // avoids dividing by zero on a single row.
  const double span = std::max(1, y1 - y0 - 1);
  shade(x0, y0, x1, y1, [&](int, int y) { return mix(top, bottom, (y - y0) / span); });
}

void Canvas::vignette(double strength) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const double nx = (x + 0.5) / w_ * 2 - 1;
      const double ny = (y + 0.5) / h_ * 2 - 1;
      // A corner lies about 1.41 from the middle, just short of 1.45, so it darkens by slightly
      // less than `strength`.
      const double k = 1.0 - strength * dm::smoothstep(0.3, 1.45, std::sqrt(nx * nx + ny * ny));
      Color& p = at(x, y);
      p.r *= k;
      p.g *= k;
      p.b *= k;
    }
  }
}

void Canvas::grain(double amount, std::uint32_t seed) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      // One offset shared by all three channels, so the grain shifts brightness rather than tint.
      const double n = (hash01(x, y, seed) - 0.5) * 2 * amount;
      Color& p = at(x, y);
      p.r = dm::clamp(p.r + n, 0.0, 1.0);
      p.g = dm::clamp(p.g + n, 0.0, 1.0);
      p.b = dm::clamp(p.b + n, 0.0, 1.0);
    }
  }
}

// Mask values act as coverage. Pixels falling outside the canvas are dropped, even when wrapping
// is on.
void Canvas::paint(const Mask& m, Color c, int dx, int dy) {
  for (int y = 0; y < m.height(); ++y) {
    const int ty = y + dy;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < m.width(); ++x) {
      const int tx = x + dx;
      if (tx < 0 || tx >= w_) continue;
      const float v = m.at(x, y);
      if (v > 0.0f) blend(tx, ty, c, v);
    }
  }
}

// Only 4 adds alpha; any other count writes RGB, dropping alpha without compositing it.
std::vector<std::uint8_t> Canvas::toBytes(int channels) const {
  std::vector<std::uint8_t> out;
  out.reserve(px_.size() * channels);
  auto q = [](double v) {
    return static_cast<std::uint8_t>(std::floor(dm::clamp(v, 0.0, 1.0) * 255.0 + 0.5));
  };
  for (const Color& p : px_) {
    out.push_back(q(p.r));
    out.push_back(q(p.g));
    out.push_back(q(p.b));
    if (channels == 4) out.push_back(q(p.a));
  }
  return out;
}

}  // namespace assetgen
