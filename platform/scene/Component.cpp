/*
 * Forwards a component's routines and delayed calls to the runtime of its scene, passing the
 * component along as owner; without a runtime they throw MissingReference.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Fault.h"
#include "platform/scene/Runtime.h"

namespace ow {

Runtime& Component::runtime() const {
  if (Runtime* rt = scene().runtime()) return *rt;
  throw MissingReference("the scene runs in no runtime");
}

void Component::startRoutine(Routine routine) { runtime().startRoutine(*this, std::move(routine)); }

void Component::callLater(std::string_view operation, float seconds) {
  runtime().callLater(*this, operation, seconds);
}

}  // namespace ow
