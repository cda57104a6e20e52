#include "platform/physics/bullet/BulletShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

#include "platform/physics/bullet/BulletConvert.h"

namespace ow::bullet {

namespace {
// Boxes and prisms carry their faces, so resting on a face gives a whole patch of contact points
// at once: small things (cans) then come to rest instead of rocking from point to point.

// Nothing thinner than a millimetre: a flattened collider stays a valid shape.
constexpr btScalar kMinExtent = btScalar(0.001);
// Bullet's default margin of 4 cm would swallow a can; keep it a fifth of the thinnest half extent.
btScalar marginFor(const btVector3& half) {
  return std::min(btScalar(0.04), btScalar(0.2) * std::min({half.x(), half.y(), half.z()}));
}

btScalar atLeast(btScalar v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent; }

std::unique_ptr<btCollisionShape> box(btVector3 half, BoxFaces& faces) {
  half = btVector3(atLeast(half.x()), atLeast(half.y()), atLeast(half.z()));
  auto s = std::make_unique<btBoxShape>(half);
  s->setMargin(marginFor(half));
  faces.give(*s, half);
  return s;
}

std::unique_ptr<btCollisionShape> sphere(btScalar radius) {
  return std::make_unique<btSphereShape>(atLeast(radius));
}

std::unique_ptr<btCollisionShape> capsule(btScalar radius, btScalar height) {
  radius = atLeast(radius);
  btScalar straight = std::max(atLeast(height) - 2 * radius, btScalar(0));
  return std::make_unique<btCapsuleShape>(radius, straight);
}

// A cylinder is a prism of many sides: Bullet's own cylinder sinks into the floor when it is as
// small as a can and lies on its side. Resting on a face, a prism is met by its points alone,
// without the margin, so the margin is kept to a millimetre and the points stand just inside.
std::unique_ptr<btCollisionShape> cylinder(btScalar radius, btScalar height) {
  constexpr int kSides = 16;
  const btVector3 half(atLeast(radius), atLeast(height) / 2, atLeast(radius));
  const btScalar margin = std::min(btScalar(0.001), marginFor(half));
  const btScalar r = half.x() - margin, y = half.y() - margin;
  auto s = std::make_unique<btConvexHullShape>();
  for (int i = 0; i < kSides; ++i) {
    const btScalar a = btScalar(i) * SIMD_2_PI / kSides;
    const btScalar x = r * std::cos(a), z = r * std::sin(a);
    s->addPoint(btVector3(x, -y, z), false);
    s->addPoint(btVector3(x, y, z), false);
  }
  s->recalcLocalAabb();
  s->setMargin(margin);
  s->initializePolyhedralFeatures();
  return s;
}
}  // namespace

BoxFaces::BoxFaces() = default;
BoxFaces::~BoxFaces() = default;

void BoxFaces::give(btBoxShape& s, const btVector3& half) {
  constexpr std::size_t kKept = 1024;  // sizes that keep changing must not grow it for ever
  // To the micrometre: sizes taken apart from a turned placement differ in the last bits.
  auto um = [](btScalar v) { return std::round(v * btScalar(1e6)); };
  const std::array<btScalar, 4> key{um(half.x()), um(half.y()), um(half.z()), um(s.getMargin())};
  auto it = faces_.find(key);
  if (it == faces_.end()) {
    s.initializePolyhedralFeatures();
    if (faces_.size() >= kKept) faces_.clear();
    faces_.emplace(key, std::make_unique<btConvexPolyhedron>(*s.getConvexPolyhedron()));
    return;
  }
  s.setPolyhedralFeatures(*it->second);
}

std::unique_ptr<btCollisionShape> makeShape(const Collider& c, const btVector3& scale, BoxFaces& faces) {
  const btScalar sx = std::fabs(scale.x()), sy = std::fabs(scale.y()), sz = std::fabs(scale.z());
  const btScalar across = std::max(sx, sz);
  const btVector3 size = toBt(c.size);
  if (c.shape == "sphere") return sphere(c.radius * std::max({sx, sy, sz}));
  if (c.shape == "capsule") return capsule(c.radius * across, c.height * sy);
  if (c.shape == "cylinder") return cylinder(c.radius * across, c.height * sy);
  if (c.shape == "mesh") {
    const btVector3 s(size.x() * sx, size.y() * sy, size.z() * sz);
    if (c.mesh == "sphere") return sphere(std::max({s.x(), s.y(), s.z()}) / 2);
    if (c.mesh == "capsule") return capsule(std::max(s.x(), s.z()) / 2, s.y());
    if (c.mesh == "cylinder") return cylinder(std::max(s.x(), s.z()) / 2, s.y());
    if (c.mesh == "plane") return box(btVector3(s.x() / 2, kMinExtent, s.z() / 2), faces);
    return box(s / 2, faces);
  }
  return box(btVector3(size.x() * sx, size.y() * sy, size.z() * sz) / 2, faces);
}

}  // namespace ow::bullet
