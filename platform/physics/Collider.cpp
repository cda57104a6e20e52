#include "platform/physics/Collider.h"

namespace ow {

Body* bodyOf(const Collider& c) {
  for (SceneObject* o = &c.object(); o; o = o->parent())
    if (Body* b = o->find<Body>()) return b;
  return nullptr;
}

SceneObject& touchOwner(const Collider& c) {
  Body* b = bodyOf(c);
  return b ? b->object() : c.object();
}

}  // namespace ow
