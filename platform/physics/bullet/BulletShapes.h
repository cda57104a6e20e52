#pragma once
// The collision shape of one collider, with the scale of its placement baked in (Bullet's
// shapes are placed by rigid transforms only).
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/physics/Collider.h"

namespace ow::bullet {

// Box: `size` full extents. Sphere: `radius`. Capsule and cylinder: along y, `radius` and the
// full `height`. Mesh: the built-in mesh named by `mesh` ("box", "plane", "sphere", "capsule",
// "cylinder"; any other as a box), filling `size`.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const btVector3& scale);

}  // namespace ow::bullet
