#pragma once
// Small vector maths for scene placement: positions, Euler rotations in degrees, scales.
#include <cmath>

namespace ow {

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
};

constexpr Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3 v) { return std::sqrt(dot(v, v)); }
inline Vec3 normalised(Vec3 v) {
  float l = length(v);
  return l > 1e-12f ? v / l : Vec3{};
}

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Rgba&) const = default;
};

// Unit quaternion. Euler angles are applied yaw (y), then pitch (x), then roll (z).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static Quat fromEulerDegrees(Vec3 e);
  static Quat axisAngle(Vec3 axis, float degrees);
  Vec3 eulerDegrees() const;
  Quat operator*(const Quat& o) const;
  Vec3 rotate(Vec3 v) const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  constexpr bool operator==(const Quat&) const = default;
};

// Same rotation (q and -q are the same turn) within a tolerance.
bool sameRotation(const Quat& a, const Quat& b, float tolerance = 1e-5f);

// Affine 3x4 transform (rotation-scale in m, translation in t), column vectors.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 t{};
  static Affine trs(Vec3 pos, const Quat& rot, Vec3 scale);
  Affine operator*(const Affine& o) const;
  Vec3 point(Vec3 p) const;
  Vec3 vector(Vec3 v) const;
  Affine inverse() const;
};

}  // namespace ow
