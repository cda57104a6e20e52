/*
 * Builds rotations from angles in degrees, and placements from a position, a rotation and a scale.
 * Euler angles become a quaternion as a product of three axis turns, Affine::trs turns the unit
 * axes by it to fill the matrix, and products and inverses then work on that matrix. In both
 * product operators the right-hand operand acts first on a vector. The rotation formulas rely on
 * quaternions of unit length.
 */
#include "platform/scene/Math.h"

#include <algorithm>
#include <numbers>

#include "platform/scene/SteadyMath.h"

namespace ow {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

// The half angle is stored because rotating applies the quaternion on both sides of the vector: 90
// degrees about y gives y = w = 0.707. A zero axis normalises to zero, and rotate then returns its
// input unchanged.
Quat Quat::axisAngle(Vec3 axis, float degrees) {
  Vec3 n = normalised(axis);
  float h = degrees * kDegToRad * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::fromEulerDegrees(Vec3 e) {
  return axisAngle({0, 1, 0}, e.y) * axisAngle({1, 0, 0}, e.x) * axisAngle({0, 0, 1}, e.z);
}

Vec3 Quat::eulerDegrees() const {
  // Inverse of yaw * pitch * roll.
  float sinPitch = 2.0f * (w * x - y * z);
  // Rounding can carry the sine just past 1, outside the arcsine's domain.
  sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
  float pitch = steadyAsin(sinPitch);
  float yaw = steadyAtan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
  float roll = steadyAtan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
  return {pitch / kDegToRad, yaw / kDegToRad, roll / kDegToRad};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

// The dot product is the cosine of half the angle between the two turns, and fabs makes q and -q
// agree. The default tolerance of 1e-5 accepts about half a degree.
bool sameRotation(const Quat& a, const Quat& b, float tolerance) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return d >= 1.0f - tolerance;
}

Affine Affine::trs(Vec3 pos, const Quat& q, Vec3 s) {
  Affine a;
  Vec3 cx = q.rotate({1, 0, 0}) * s.x;
  Vec3 cy = q.rotate({0, 1, 0}) * s.y;
  Vec3 cz = q.rotate({0, 0, 1}) * s.z;
  a.m[0][0] = cx.x;
  a.m[1][0] = cx.y;
  a.m[2][0] = cx.z;
  a.m[0][1] = cy.x;
  a.m[1][1] = cy.y;
  a.m[2][1] = cy.z;
  a.m[0][2] = cz.x;
  a.m[1][2] = cz.y;
  a.m[2][2] = cz.z;
  a.t = pos;
  return a;
}

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  r.t = point(o.t);
  return r;
}

Vec3 Affine::vector(Vec3 v) const {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Vec3 Affine::point(Vec3 p) const { return vector(p) + t; }

Affine Affine::inverse() const {
  Affine r;
  float a = m[0][0], b = m[0][1], c = m[0][2];
  float d = m[1][0], e = m[1][1], f = m[1][2];
  float g = m[2][0], h = m[2][1], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  if (std::fabs(det) < 1e-20f) det = det < 0 ? -1e-20f : 1e-20f;  // degenerate scale: stay finite
  float inv = 1.0f / det;
  r.m[0][0] = (e * i - f * h) * inv;
  r.m[0][1] = (c * h - b * i) * inv;
  r.m[0][2] = (b * f - c * e) * inv;
  r.m[1][0] = (f * g - d * i) * inv;
  r.m[1][1] = (a * i - c * g) * inv;
  r.m[1][2] = (c * d - a * f) * inv;
  r.m[2][0] = (d * h - e * g) * inv;
  r.m[2][1] = (b * g - a * h) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  // Undoing Mp + t takes minus the inverse of M applied to t; r.vector reads r.m, so the matrix
  // must be complete first.
  r.t = -r.vector(t);
  return r;
}

}  // namespace ow
