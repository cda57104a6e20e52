/*
 * Free functions that forward to whichever Runtime is current at the moment of each call; nothing
 * is kept here, so a reference taken from one of them belongs to the runtime that was current
 * then.
 */
#include "platform/scene/Engine.h"

#include "platform/scene/Runtime.h"

namespace ow {

DebugLog& log() { return Runtime::current().log(); }
Time& time() { return Runtime::current().time(); }
float frameTime() { return Runtime::current().time().frameTime; }
Random& random() { return Runtime::current().random(); }
Resources& resources() { return Runtime::current().resources(); }
Cursor& cursor() { return Runtime::current().cursor(); }
std::int32_t clockMillisecond() { return Runtime::current().clockMillisecond(); }
void loadSceneAsync(const std::string& nameOrFile) { Runtime::current().loadSceneAsync(nameOrFile); }
void quit() { Runtime::current().quit(); }
void markRunFinished() { Runtime::current().markRunFinished(); }

}  // namespace ow
