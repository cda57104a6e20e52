/*
 * Detects other writers by comparing the camera's position with the one this rig left last frame,
 * and glides it back to the start-up position once they stop.
 */
#include "platform/kit/CameraRig.h"

#include <cmath>

#include "platform/kit/Host.h"
#include "platform/render/Camera.h"
#include "platform/scene/Runtime.h"
#include "platform/settings/Settings.h"

namespace ow {

void CameraRig::onStartup() {
  rest_ = object().localPosition();
  left_ = rest_;
}

void CameraRig::onFrame() {
  if (Camera* lens = object().find<Camera>()) lens->fieldOfView = Host::of(scene()).settings.fieldOfView;
  const Vec3 now = object().localPosition();
  const float dt = frameTime();
  if (!std::isfinite(now.x) || !std::isfinite(now.y) || !std::isfinite(now.z)) {
    object().setLocalPosition(rest_);
    left_ = rest_;
    return;
  }
  if (!(now == left_)) {
    quiet_ = 0;  // another writer had the camera since our last frame
  } else {
    quiet_ += dt;
  }
  if (quiet_ >= settleDelay && !(now == rest_)) {
    const Vec3 gap = rest_ - now;
    const float d = length(gap);
    const float stepLength = settleSpeed * dt;
    // Landing exactly on rest_ ends the glide, since the test above compares for equality. With
    // 0.1 m to go and a 0.01 m step, it covers a tenth of the gap.
    object().setLocalPosition(d <= stepLength ? rest_ : now + gap * (stepLength / d));
  }
  left_ = object().localPosition();
}

}  // namespace ow
