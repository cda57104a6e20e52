/*
 * Keeps an object's local placement and works out its world placement through the chain of
 * parents. Each placement setter ends in touched(), which raises the stamp that worldMatrix() uses
 * to tell whether its kept matrix still holds. A change of parent or of the active flag raises the
 * scene's structure epoch instead or as well.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace ow {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void SceneObject::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  scene_->changeStructure();
}

// Marks every ancestor through belowStamp_ and lists this object once per takeMoved round. Objects
// below it are not listed, though they move in the world with it.
void SceneObject::touched() {
  ++placementStamp_;
  const std::uint64_t epoch = ++scene_->placementEpoch_;
  for (SceneObject* o = parent_; o; o = o->parent_) o->belowStamp_ = epoch;
  if (movedRound_ != scene_->movedRound_) {
    movedRound_ = scene_->movedRound_;
    scene_->moved_.push_back(this);
  }
}

void SceneObject::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touched();
}

void SceneObject::setLocalRotation(const Quat& q) {
  localRotation_ = q;
  touched();
}

void SceneObject::setLocalScale(Vec3 s) {
  localScale_ = s;
  touched();
}

// Asked for many times a frame (by physics, the player, the renderer) of objects deep in the
// station: worked out again only when something on the way up has moved.
Affine SceneObject::worldMatrix() const {
  // A move on the chain raises the sum, but a new parent can leave it equal, as when 3 + 5 becomes
  // 3 + 5 under another parent. The structure epoch tells those apart.
  std::uint64_t stamps = 0;
  for (const SceneObject* o = this; o; o = o->parent_) stamps += o->placementStamp_;
  const std::uint64_t structure = scene_->structureEpoch();
  if (stamps != worldStamps_ || structure != worldStructure_) {
    const Affine local = Affine::trs(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->worldMatrix() * local : local;
    worldStamps_ = stamps;
    worldStructure_ = structure;
  }
  return world_;
}

Vec3 SceneObject::position() const {
  return parent_ ? parent_->worldMatrix().point(localPosition_) : localPosition_;
}

void SceneObject::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->worldMatrix().inverse().point(p) : p);
}

Quat SceneObject::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void SceneObject::setRotation(const Quat& q) {
  setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 SceneObject::lossyScale() const {
  return parent_ ? mul(parent_->lossyScale(), localScale_) : localScale_;
}

void SceneObject::moveAlongOwnAxes(Vec3 d) { setPosition(position() + rotation().rotate(d)); }

// An object counts as its own ancestor, so setParent also refuses to put it under itself.
bool SceneObject::isAncestorOf(const SceneObject* o) const {
  for (; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent && isAncestorOf(newParent)) return;  // would make a cycle
  // Read before the links change, while the old chain still gives the world placement.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  scene_->changeStructure();
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent of 2 becomes local 3; under a parent of 0 it stays 6.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  } else {
    touched();
  }
}

// object_, kind_ and the list entry are set before componentAdded, because in a live scene that
// call may run the creation hook at once. Components of a template skip it, so they get no hooks.
Component& SceneObject::addComponent(std::unique_ptr<Component> c, const ComponentKind& kind) {
  c->object_ = this;
  c->kind_ = &kind;
  Component& ref = *c;
  if (ref.wantsContacts()) ++contactListeners_;
  components_.push_back(std::move(c));
  if (!template_) scene_->componentAdded(ref);
  return ref;
}

}  // namespace ow
