#pragma once
// The engine's services to the game's components: the log, time, random numbers, resources,
// scene loading, quitting, the cursor and the clock, each a member of `Component` that goes to
// the runtime the component's scene runs in. With Component.h and the headers of the data
// components it uses, this is all a game component includes; how frames are run and who steps
// physics stay with the runtime.
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/DebugLog.h"
#include "platform/scene/Random.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace ow {

struct Cursor {
  bool visible = true;
  bool locked = false;
};

}  // namespace ow
