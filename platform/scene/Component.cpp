/*
 * Passes a component's routines and delayed calls to the current runtime, along with the component
 * itself.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Runtime.h"

namespace ow {

void Component::startRoutine(Routine routine) { Runtime::current().startRoutine(*this, std::move(routine)); }

void Component::callLater(std::string_view operation, float seconds) {
  Runtime::current().callLater(*this, operation, seconds);
}

}  // namespace ow
