/*
 * Turns the followed object's speed into a swing size that eases toward its target, then sets a
 * sine-driven turn on top of the rotation saved at start-up.
 */
#include "platform/kit/Sway.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Runtime.h"

namespace ow {

namespace {
// Below this the swing is over and the object hangs at rest exactly.
constexpr float kStill = 0.02f;
}  // namespace

void Sway::onStartup() { rest_ = object().localRotation(); }

void Sway::onFrame() {
  const float dt = frameTime();
  if (!(dt > 0)) return;  // paused: the swing holds
  float speed = 0;
  if (follow.present()) {
    const Vec3 at = follow->position();
    // The first frame has no earlier place to measure from, so speed stays 0.
    if (seen_) speed = length(at - last_) / dt;
    last_ = at;
    seen_ = true;
  }
  if (!std::isfinite(speed)) speed = 0;
  const float target = degrees * std::clamp(speed / std::max(fullSpeed, 0.01f), 0.0f, 1.0f);
  // A 0.15 s frame with settle 1.5 closes a tenth of the gap; the cap at 1 keeps a long frame from
  // overshooting.
  swing_ += (target - swing_) * std::min(1.0f, dt / std::max(settle, 0.01f));
  if (swing_ < kStill && target == 0) swing_ = 0;
  clock_ += dt;
  const double turn = 2 * std::numbers::pi * clock_ / std::max(period, 0.1f);
  const float angle = swing_ == 0 ? 0.0f : swing_ * static_cast<float>(std::sin(turn));
  object().setLocalRotation(rest_ * Quat::axisAngle({0, 0, 1}, angle));
}

}  // namespace ow
