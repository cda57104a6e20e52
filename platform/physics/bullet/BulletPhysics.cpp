/*
 * Owns the Bullet world of the current scene and runs one world step per call, handing that step's
 * pairs to the contact tracker. A world is made when a scene loads, or by a step that finds none
 * or one for another scene, and is dropped on unload. The tracker is cleared along with it, so
 * pairs from one scene are not compared with the next one's. With no world, the queries answer
 * false or zero.
 */
#include "platform/physics/bullet/BulletPhysics.h"

#include "platform/physics/bullet/BulletShapes.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace ow {

BulletPhysics::BulletPhysics() : boxFaces_(std::make_unique<bullet::BoxFaces>()) {
  contacts_.reserve(256);
  overlaps_.reserve(64);
}

BulletPhysics::~BulletPhysics() = default;

void BulletPhysics::attach(Scene& scene) {
  // The old world is gone before its successor is built, so two never exist at once.
  world_.reset();
  tracker_.clear();
  world_ = std::make_unique<bullet::World>(scene, *boxFaces_);
}

void BulletPhysics::sceneLoaded(Runtime&, Scene& scene) { attach(scene); }

void BulletPhysics::sceneUnloading(Runtime&, Scene&) {
  world_.reset();
  tracker_.clear();
}

void BulletPhysics::step(Runtime& rt, float seconds) {
  Scene* scene = rt.scene();
  if (!scene) return;
  if (!world_ || &world_->scene() != scene) attach(*scene);
  ++steps_;
  world_->step(seconds, rt.time().gameTime, contacts_, overlaps_);
  tracker_.report(rt, contacts_, overlaps_);
}

bool BulletPhysics::simulated(const SceneObject& o) const {
  const bullet::Piece* p = world_ ? world_->pieceAnchoredAt(o) : nullptr;
  return p && p->inWorld;
}

bool BulletPhysics::awake(const SceneObject& o) const {
  const bullet::Piece* p = world_ ? world_->pieceAnchoredAt(o) : nullptr;
  return p && p->inWorld && p->object->isActive();
}

std::size_t BulletPhysics::piecesInWorld() const { return world_ ? world_->piecesInWorld() : 0; }
std::size_t BulletPhysics::dynamicBodiesInWorld() const {
  return world_ ? world_->dynamicBodiesInWorld() : 0;
}
std::size_t BulletPhysics::awakeDynamicBodies() const { return world_ ? world_->activeDynamicBodies() : 0; }
std::size_t BulletPhysics::carriedBodies() const { return world_ ? world_->carriedBodies() : 0; }

}  // namespace ow
