#pragma once
// The engine's services to the game's components, for the runtime the game runs in: the log,
// time, random numbers, resources, scene loading, quitting, the cursor and the clock. With
// Component.h and the headers of the data components it uses, this is all a game component
// includes; how frames are run and who steps physics stay with the runtime.
#include <cstdint>
#include <string>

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

DebugLog& log();
Time& time();
// This frame's scaled time.
float frameTime();
Random& random();
Resources& resources();
Cursor& cursor();
// The millisecond part (0 to 999) of the local time, or the value set in its place.
std::int32_t clockMillisecond();
// Starts loading a scene by name; it replaces the current scene at the end of the next frame,
// whatever the time scale.
void loadSceneAsync(const std::string& nameOrFile);
// Asks the app to stop after this frame.
void quit();
// The run has reached its end (the exit); the app may stop on it.
void markRunFinished();

}  // namespace ow
