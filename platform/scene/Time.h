#pragma once
// Frame time, time scale and the fixed physics step.
#include <cstdint>

namespace ow {

struct Time {
  float frameTime = 0;      // this frame's real time, capped, times the time scale
  float realFrameTime = 0;  // this frame's real time, capped
  float timeScale = 1;      // 0 while paused
  float fixedStep = 0.02f;  // one physics step: 50 a second
  float maxFrameTime = 1.0f / 3.0f;
  double gameTime = 0;        // sum of frame times
  double realTime = 0;        // sum of capped real frame times
  std::uint64_t frame = 0;    // frames run so far, the running one included: 0 at load, 1 in the first frame
  double physicsBacklog = 0;  // scaled time not yet stepped
  std::uint64_t physicsSteps = 0;
};

}  // namespace ow
