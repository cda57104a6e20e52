#pragma once
// Column-major 4x4 matrices for the renderer, in the game's frame: x right, y up, z forward.
#include <array>

#include "platform/scene/Math.h"

namespace ow::render {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  static Mat4 fromAffine(const Affine& a);
  // Perspective for a camera looking along +z; depth -1 at `nearPlane`, +1 at `farPlane`.
  static Mat4 perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane);
};

struct Mat3 {
  std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};  // column-major
};

// The matrix that carries normals: inverse transpose of the linear part (zero if degenerate).
Mat3 normalMatrix(const Affine& a);
float determinant(const Affine& a);

// A box in world space and the six planes of a view volume (inside: dot(n, p) + d >= 0).
struct Bounds {
  Vec3 lo{}, hi{};
  Vec3 centre() const { return (lo + hi) * 0.5f; }
};
Bounds transformBounds(const Affine& a, const Bounds& local);
float distanceToBounds(Vec3 p, const Bounds& b);

struct Frustum {
  std::array<std::array<float, 4>, 6> planes{};
  static Frustum fromViewProjection(const Mat4& vp);
  bool overlaps(const Bounds& b) const;
};

}  // namespace ow::render
