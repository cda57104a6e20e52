#pragma once
// The collision shape of one collider, with the scale of its placement baked in (Bullet's
// shapes are placed by rigid transforms only).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <map>
#include <memory>

#include "platform/physics/Collider.h"

class btConvexPolyhedron;

namespace ow::bullet {

// The faces worked out for boxes, by size and margin: working them out takes a convex hull, and
// a hundred cans of one size need it once. The physics stage keeps one for the worlds of all its
// scenes.
class BoxFaces {
 public:
  BoxFaces();
  ~BoxFaces();
  BoxFaces(const BoxFaces&) = delete;
  BoxFaces& operator=(const BoxFaces&) = delete;
  // Gives `s` (a box of half extents `half`) its faces: those of a box of its size made before,
  // else worked out now and kept.
  void give(btBoxShape& s, const btVector3& half);

 private:
  std::map<std::array<btScalar, 4>, std::unique_ptr<btConvexPolyhedron>> faces_;
};

// Box: `size` full extents. Sphere: `radius`. Capsule and cylinder: along y, `radius` and the
// full `height`. Mesh: the built-in mesh named by `mesh` ("box", "plane", "sphere", "capsule",
// "cylinder"; any other as a box), filling `size`.
// A box's faces come from `faces`.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const btVector3& scale, BoxFaces& faces);

}  // namespace ow::bullet
