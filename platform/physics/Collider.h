#pragma once
// Colliders and bodies. A collider belongs to the nearest body on itself or an ancestor; with
// no body it is a static part of the world. A trigger collider reports overlaps, not contacts.
#include <cstdint>

#include "platform/scene/Component.h"

namespace ow {

class Body;
class Collider : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Collider";
  static void describe(Describe<Collider>& d) {
    d.field("shape", &Collider::shape, kShapes)
        .field("size", &Collider::size)
        .field("centre", &Collider::centre)
        .field("radius", &Collider::radius)
        .field("height", &Collider::height)
        .field("trigger", &Collider::trigger)
        .field("mesh", &Collider::mesh, kMeshes);
  }
  Collider() : serial(nextSerial()) {}
  Collider(const Collider& o)
      : DataComponent(o),
        shape(o.shape),
        size(o.size),
        centre(o.centre),
        radius(o.radius),
        height(o.height),
        trigger(o.trigger),
        mesh(o.mesh),
        serial(nextSerial()) {}

  // Capsules and cylinders stand along y; a mesh collider takes the shape of a built-in mesh.
  static constexpr std::string_view kShapes[] = {"box", "sphere", "capsule", "cylinder", "mesh"};
  static constexpr std::string_view kMeshes[] = {"box", "plane", "sphere", "capsule", "cylinder"};
  std::string shape = "box";
  Vec3 size{1, 1, 1};  // box: full extents, in the object's own units
  Vec3 centre{0, 0, 0};
  float radius = 0.5f;
  float height = 2;
  bool trigger = false;
  std::string mesh;            // for shape "mesh": the name of a built-in mesh
  const std::uint64_t serial;  // creation order: the order contacts are reported in

 private:
  friend Body* bodyOf(const Collider& c);
  // The body found last, good while the scene's structure has not changed since.
  mutable Body* body_ = nullptr;
  mutable std::uint64_t bodyEpoch_ = ~std::uint64_t{0};
  static std::uint64_t nextSerial() {
    static std::uint64_t n = 0;
    return ++n;
  }
};

class Body : public DataComponent {
 public:
  static constexpr std::string_view kKind = "Body";
  static void describe(Describe<Body>& d) {
    d.field("motion", &Body::motion, kMotions)
        .field("mass", &Body::mass)
        .field("friction", &Body::friction)
        .field("restitution", &Body::restitution)
        .field("keepAwake", &Body::keepAwake)
        .field("uprightOnly", &Body::uprightOnly);
  }
  // A kinematic body is moved by its placement; a dynamic one by the physics world.
  static constexpr std::string_view kMotions[] = {"static", "kinematic", "dynamic"};
  std::string motion = "dynamic";
  float mass = 1;
  float friction = 0.6f;
  float restitution = 0.1f;
  bool keepAwake = false;    // never sleeps: the player's body keeps reporting while it stands still
  bool uprightOnly = false;  // does not tip over (the player)
  Vec3 velocity{};           // set by the physics world after each step; a controller may set it
};

// The scene object a collider's contacts name as the other party: the object carrying the
// collider's body, or the collider's own object where it has none.
SceneObject& contactOwner(const Collider& c);
Body* bodyOf(const Collider& c);

}  // namespace ow
