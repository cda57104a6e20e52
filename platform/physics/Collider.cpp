#include "platform/physics/Collider.h"

#include "platform/scene/Scene.h"

namespace ow {

Body* bodyOf(const Collider& c) {
  // Asked for every contact report of every step: look it up again only when the hierarchy,
  // an active flag or the set of components has changed.
  const std::uint64_t epoch = c.object().scene().structureEpoch();
  if (c.bodyEpoch_ == epoch) return c.body_;
  Body* found = nullptr;
  for (SceneObject* o = &c.object(); o && !found; o = o->parent()) found = o->find<Body>();
  c.body_ = found;
  c.bodyEpoch_ = epoch;
  return found;
}

SceneObject& contactOwner(const Collider& c) {
  Body* b = bodyOf(c);
  return b ? b->object() : c.object();
}

}  // namespace ow
