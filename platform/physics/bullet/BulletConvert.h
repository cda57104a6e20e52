#pragma once
// Between the scene's maths and Bullet's.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/scene/Math.h"

namespace ow::bullet {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }
inline btTransform rigid(Vec3 position, const Quat& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

inline bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
inline bool finite(const btTransform& t) {
  const btMatrix3x3& b = t.getBasis();
  return finite(t.getOrigin()) && finite(b[0]) && finite(b[1]) && finite(b[2]);
}
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// An affine placement split into a rigid part and the scale along its own axes. Shear, which
// only a rotated child of a non-uniformly scaled parent has, is dropped.
struct RigidAndScale {
  btTransform rigid;
  btVector3 scale;
};
RigidAndScale split(const Affine& a);

}  // namespace ow::bullet
