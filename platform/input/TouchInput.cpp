#include "platform/input/TouchInput.h"

#include <algorithm>
#include <cmath>

namespace ow {

TouchInput::TouchInput() : layout_(touchLayout(aspect_, controlSize_)) {}

void TouchInput::setScreen(float aspect, float controlSize, SafeInsets safe) {
  if (!(aspect > 0) || !std::isfinite(aspect)) return;
  if (!std::isfinite(controlSize)) controlSize = 1.0f;
  safe = safe.clamped();
  if (aspect == aspect_ && controlSize == controlSize_ && safe == safe_) return;
  aspect_ = aspect;
  controlSize_ = controlSize;
  safe_ = safe;
  layout_ = touchLayout(aspect_, controlSize_, safe_);
}

namespace {
bool known(double seconds) { return seconds > TouchInput::kNoTime; }
}  // namespace

void TouchInput::down(std::int64_t finger, float x, float y, double seconds) {
  Finger f{x, y, x, y, layout_.zoneAt(x, y), seconds};
  f.runs = f.zone == TouchLayout::Zone::Run ||
           (f.zone == TouchLayout::Zone::Move && known(seconds) && known(lastTapAt_) &&
            seconds >= lastTapAt_ && seconds - lastTapAt_ <= kDoubleTapGap);
  if (f.zone == TouchLayout::Zone::Move) lastTapAt_ = kNoTime;
  fingers_[finger] = f;
}

void TouchInput::move(std::int64_t finger, float x, float y) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  Finger& f = it->second;
  if (f.zone == TouchLayout::Zone::Look) {
    // A share of the width, turned into screen heights like the height's share.
    lookX_ += (x - f.x) * aspect_ * degreesPerScreen;
    lookY_ -= (y - f.y) * degreesPerScreen;
  }
  f.x = x;
  f.y = y;
}

void TouchInput::up(std::int64_t finger, float x, float y, double seconds) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  move(finger, x, y);
  const Finger& f = it->second;
  if (f.zone == TouchLayout::Zone::Pause && layout_.pauseButton.contains(x, y)) pause_ = true;
  // A quick tap on the stick that stayed put readies a double tap.
  const float travel = std::hypot((f.x - f.startX) * aspect_, f.y - f.startY);
  if (f.zone == TouchLayout::Zone::Move && !f.runs && known(seconds) && known(f.downAt) &&
      seconds - f.downAt <= kTapSeconds && travel <= kTapTravel)
    lastTapAt_ = seconds;
  fingers_.erase(it);
}

void TouchInput::clear() {
  fingers_.clear();
  lookX_ = lookY_ = 0;
  pause_ = false;
  lastTapAt_ = kNoTime;
}

void TouchInput::collect(InputActions& into) {
  InputActions a;
  a.lookX = lookX_;
  a.lookY = lookY_;
  a.pausePressed = pause_;
  lookX_ = lookY_ = 0;
  pause_ = false;
  const float reach = std::max(layout_.stickRadius, 1e-3f);
  for (const auto& [id, f] : fingers_) {
    a.run = a.run || f.runs;
    if (f.zone != TouchLayout::Zone::Move) continue;
    // In screen heights, so that a push is as far across as up.
    float px = (f.x - f.startX) * aspect_ / reach, py = -(f.y - f.startY) / reach;
    // Past the stick's rim the push stays full, in the finger's direction.
    const float length = std::sqrt(px * px + py * py);
    if (length > 1) px /= length, py /= length;
    a.moveX += px;
    a.moveY += py;
  }
  into.add(a);
}

}  // namespace ow
