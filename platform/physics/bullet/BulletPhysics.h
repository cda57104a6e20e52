#pragma once
// The physics stage on Bullet: one world step per fixed step, then that step's contacts and
// overlaps, read from the world's contact manifolds, go through the contact tracker to both
// parties. Bullet's types stay behind this header.
//
// What it promises:
// - A collider with no body on itself or an ancestor is a static part of the world; the
//   colliders under one body are one collision object, however many there are.
// - Static and kinematic pieces follow their scene objects' world placement before each step
//   (a moved parent moves its children); kinematic ones push and carry what touches them.
//   Dynamic bodies are written back to their objects after each step, under whatever parent.
// - A pair is looked at only when at least one party belongs to a dynamic body: static and
//   kinematic parts, trigger volumes among them, never report to each other.
// - Trigger volumes report overlaps, never contacts, and never with their own body's colliders.
// - Bodies that have been at rest on a kinematic piece moving at a steady speed for as long as
//   a body takes to fall asleep ride along with it unsimulated, still reporting their contacts,
//   until its speed or heading changes, it jumps, or something else touches them; they then
//   move on at the speed they rode at. A kinematic piece's speed is the distance it was moved
//   over the game time since the last step, however frames and steps fall.
// - A body below y = -40, or whose numbers stop being finite, leaves the simulation where it
//   was last seen whole; put somewhere sensible again, it comes back at rest.
// - A contact is a manifold point at most 1 cm apart; an overlap needs real penetration.
//   Asleep, a resting pair keeps its points and keeps reporting; bodies marked keepAwake never
//   sleep. A piece reads its colliders' and body's fields when it is made: when the scene's
//   make-up around it changes (objects made, destroyed, switched on or off, re-parented;
//   components added) or a collider's scale changes.
// - Same scene, same inputs: same steps, same reports.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/scene/Runtime.h"

namespace ow {

namespace bullet {
class BoxFaces;
class World;
}  // namespace bullet

class BulletPhysics : public PhysicsStage {
 public:
  BulletPhysics();
  ~BulletPhysics() override;

  void step(Runtime& rt, float step) override;
  void sceneLoaded(Runtime&, Scene& scene) override;
  void sceneUnloading(Runtime&, Scene&) override;

  std::uint64_t steps() const { return steps_; }
  const ContactTracker& tracker() const { return tracker_; }
  // Whether the body carried by this object is being simulated (false once it fell out).
  bool simulated(const SceneObject& bodyObject) const;
  // Whether the body carried by this object is awake.
  bool awake(const SceneObject& bodyObject) const;
  std::size_t piecesInWorld() const;
  std::size_t dynamicBodiesInWorld() const;
  std::size_t awakeDynamicBodies() const;
  // Bodies riding a steadily moving kinematic body, at rest on it and not simulated meanwhile.
  std::size_t carriedBodies() const;

 private:
  void attach(Scene& scene);
  // The boxes' faces worked out in this stage's worlds, kept for the next scene's.
  std::unique_ptr<bullet::BoxFaces> boxFaces_;
  std::unique_ptr<bullet::World> world_;
  ContactTracker tracker_;
  std::vector<ColliderPair> contacts_, overlaps_;
  std::uint64_t steps_ = 0;
};

}  // namespace ow
