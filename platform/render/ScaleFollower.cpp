#include "platform/render/ScaleFollower.h"

#include <algorithm>
#include <cstdio>

namespace ow::render {

namespace {

// Frames of a quarter second or more are hitches (a load, the app coming back), not load.
constexpr double kHitch = 0.25;
// A frame's cost is taken to go with its pixels, the square of the scale: too much for the small
// scales (the draws cost the same at any size), so a step up it promises is a safe one.
double cost(double seconds, float from, float to) { return seconds * (to / from) * (to / from); }

std::string ms(double seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f ms", seconds * 1000.0);
  return buf;
}

}  // namespace

void ScaleFollower::moveTo(int step) {
  step_ = std::clamp(step, 0, kSteps - 1);
  seen_ = 0;
  filled_ = 0;
  sinceChange_ = 0;
}

bool ScaleFollower::frame(double seconds, std::string& why) {
  if (!(seconds > 0) || seconds >= kHitch) return false;
  sinceChange_ += seconds;
  if (++seen_ <= kSettle) return false;
  times_[filled_ % kWindow] = seconds;
  if (++filled_ < kWindow) return false;
  double sorted[kWindow];
  std::copy(std::begin(times_), std::end(times_), sorted);
  std::nth_element(sorted, sorted + kWindow / 2, sorted + kWindow);
  const double typical = sorted[kWindow / 2];
  const float now = kLadder[step_];

  if (typical > budget_ * 1.1 && step_ < kSteps - 1) {
    // Down to the largest scale that should hold the rate, at least one step.
    int to = step_ + 1;
    while (to < kSteps - 1 && cost(typical, now, kLadder[to]) > budget_ * 0.95) ++to;
    // A step up that could not hold the rate is tried again only after twice the wait.
    if (justUp_) patience_ = std::min(patience_ * 2, 60.0);
    justUp_ = false;
    why = "frames took " + ms(typical);
    moveTo(to);
    return true;
  }
  justUp_ = false;
  if (step_ == 0) return false;
  const bool roomy = cost(typical, now, kLadder[step_ - 1]) <= budget_ * 0.8;
  const bool tryUp = typical <= budget_ * 1.02 && sinceChange_ >= patience_;
  if (!roomy && !tryUp) return false;
  why = "frames took " + ms(typical) + (roomy ? ", room for more" : ", trying a larger picture");
  justUp_ = true;
  moveTo(step_ - 1);
  return true;
}

}  // namespace ow::render
