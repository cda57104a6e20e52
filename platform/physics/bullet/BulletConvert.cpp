#include "platform/physics/bullet/BulletConvert.h"

namespace ow::bullet {

RigidAndScale split(const Affine& a) {
  btVector3 c0(a.m[0][0], a.m[1][0], a.m[2][0]);
  btVector3 c1(a.m[0][1], a.m[1][1], a.m[2][1]);
  btVector3 c2(a.m[0][2], a.m[1][2], a.m[2][2]);
  RigidAndScale out;
  out.scale = btVector3(c0.length(), c1.length(), c2.length());
  // Gram-Schmidt from x, then y; a flattened axis falls back to a world axis so the basis stays a rotation.
  constexpr btScalar kTiny = btScalar(1e-8);
  btVector3 x = out.scale.x() > kTiny ? c0 / out.scale.x() : btVector3(1, 0, 0);
  btVector3 y = c1 - x * x.dot(c1);
  if (y.length2() < kTiny) {
    y = btVector3(0, 1, 0) - x * x.y();
    if (y.length2() < kTiny) y = btVector3(0, 0, 1) - x * x.z();
  }
  y.normalize();
  btVector3 z = x.cross(y);
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  out.rigid = btTransform(basis, toBt(a.t));
  if (!finite(out.rigid) || !finite(out.scale)) {
    out.rigid.setIdentity();
    out.scale = btVector3(1, 1, 1);
  }
  return out;
}

}  // namespace ow::bullet
