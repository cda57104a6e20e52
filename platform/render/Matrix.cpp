/*
 * Gives the renderer its matrix sums, and the box tests that tell what is near or in view. Vectors
 * are columns, so in a product the right-hand matrix acts first. A Frustum tests boxes in the
 * space its matrix starts from, which transformBounds can bring a local box into. Nothing is kept
 * between calls.
 */
#include "platform/render/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ow::render {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

Mat4 Mat4::fromAffine(const Affine& a) {
  Mat4 r;
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) r.at(row, c) = a.m[row][c];
  r.at(0, 3) = a.t.x;
  r.at(1, 3) = a.t.y;
  r.at(2, 3) = a.t.z;
  return r;
}

Mat4 Mat4::perspective(float fov, float aspect, float n, float f) {
  Mat4 r;
  float t = 1.0f / std::tan(fov * std::numbers::pi_v<float> / 360.0f);
  // A fresh Mat4 is the identity; its 1 at (3, 3) would add one to w.
  r.m.fill(0);
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // With n = 1 and f = 3 these are 2 and -3: depth 1 gives -1 / 1 = -1, depth 3 gives 3 / 3 = 1.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2.0f * f * n / (f - n);
  r.at(3, 2) = 1;  // w = view depth along +z
  return r;
}

float determinant(const Affine& a) {
  const auto& m = a.m;
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Mat3 normalMatrix(const Affine& a) {
  const auto& m = a.m;
  Mat3 r;
  float det = determinant(a);
  // The determinant goes with the cube of the scale: 1e-7 on all axes gives 1e-21 and counts as
  // flat.
  if (std::fabs(det) < 1e-20f) {
    r.m.fill(0);
    return r;
  }
  // Inverse transpose = cofactor matrix / determinant.
  float cof[3][3] = {{m[1][1] * m[2][2] - m[1][2] * m[2][1], m[1][2] * m[2][0] - m[1][0] * m[2][2],
                      m[1][0] * m[2][1] - m[1][1] * m[2][0]},
                     {m[0][2] * m[2][1] - m[0][1] * m[2][2], m[0][0] * m[2][2] - m[0][2] * m[2][0],
                      m[0][1] * m[2][0] - m[0][0] * m[2][1]},
                     {m[0][1] * m[1][2] - m[0][2] * m[1][1], m[0][2] * m[1][0] - m[0][0] * m[1][2],
                      m[0][0] * m[1][1] - m[0][1] * m[1][0]}};
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 3; ++c) r.m[c * 3 + row] = cof[row][c] / det;
  return r;
}

Bounds transformBounds(const Affine& a, const Bounds& local) {
  Vec3 c = a.point(local.centre());
  Vec3 e = (local.hi - local.lo) * 0.5f;
  // Absolute values let every axis add its full reach, so the box holds all turned corners: a unit
  // cube turned 45 degrees about y reaches 0.707 in x and z.
  Vec3 ext{std::fabs(a.m[0][0]) * e.x + std::fabs(a.m[0][1]) * e.y + std::fabs(a.m[0][2]) * e.z,
           std::fabs(a.m[1][0]) * e.x + std::fabs(a.m[1][1]) * e.y + std::fabs(a.m[1][2]) * e.z,
           std::fabs(a.m[2][0]) * e.x + std::fabs(a.m[2][1]) * e.y + std::fabs(a.m[2][2]) * e.z};
  return {c - ext, c + ext};
}

float distanceToBounds(Vec3 p, const Bounds& b) {
  // A point inside clamps to itself, at distance 0. Needs lo <= hi on each axis.
  Vec3 q{std::clamp(p.x, b.lo.x, b.hi.x), std::clamp(p.y, b.lo.y, b.hi.y), std::clamp(p.z, b.lo.z, b.hi.z)};
  return length(p - q);
}

Frustum Frustum::fromViewProjection(const Mat4& vp) {
  Frustum f;
  auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  auto w = row(3);
  for (int i = 0; i < 3; ++i) {
    auto r = row(i);
    for (int k = 0; k < 4; ++k) {
      // Inside means -w <= r <= w, one plane for each side. The planes are not normalised, so only
      // the sign of a result counts.
      f.planes[i * 2][k] = w[k] + r[k];
      f.planes[i * 2 + 1][k] = w[k] - r[k];
    }
  }
  return f;
}

bool Frustum::overlaps(const Bounds& b) const {
  for (const auto& p : planes) {
    // The corner farthest along the plane's normal.
    Vec3 v{p[0] >= 0 ? b.hi.x : b.lo.x, p[1] >= 0 ? b.hi.y : b.lo.y, p[2] >= 0 ? b.hi.z : b.lo.z};
    // One plane with the whole box behind it settles the matter. A box near the volume's edge can
    // pass all six and still be outside.
    if (p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] < 0) return false;
  }
  return true;
}

}  // namespace ow::render
