/*
 * Forwards a component's service calls to the runtime it belongs to, asking runtime() anew each
 * time and keeping nothing here.
 */
#include "platform/scene/Engine.h"

#include "platform/scene/Runtime.h"

namespace ow {

DebugLog& Component::log() const { return runtime().log(); }
Time& Component::time() const { return runtime().time(); }
// The value at this moment, whereas the reference from time() also shows later changes.
float Component::frameTime() const { return runtime().time().frameTime; }
Random& Component::random() const { return runtime().random(); }
Resources& Component::resources() const { return runtime().resources(); }
Cursor& Component::cursor() const { return runtime().cursor(); }
std::int32_t Component::clockMillisecond() const { return runtime().clockMillisecond(); }
void Component::loadSceneAsync(const std::string& nameOrFile) const { runtime().loadSceneAsync(nameOrFile); }
void Component::quit() const { runtime().quit(); }
void Component::markRunFinished() const { runtime().markRunFinished(); }

}  // namespace ow
