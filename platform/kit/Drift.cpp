#include "platform/kit/Drift.h"

#include <cmath>
#include <numbers>

#include "platform/scene/Runtime.h"

namespace ow {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

// One swing each way over `period` seconds; a period of 0 or less holds still.
float wave(float amplitude, float period, double t, double offset) {
  if (!(period > 0) || amplitude == 0) return 0;
  return amplitude * static_cast<float>(std::sin(kTwoPi * (t / period + offset)));
}
}  // namespace

Vec3 Drift::offsetAt(double t) const {
  // Across (x) and along (z) swing a quarter out of step: with one period, a ring round the
  // place it was put.
  return {wave(sway.x, swayPeriod.x, t, 0.0), wave(sway.y, swayPeriod.y, t, 0.5),
          wave(sway.z, swayPeriod.z, t, 0.25)};
}

Vec3 Drift::turnAt(double t) const {
  return {wave(turn.x, turnPeriod.x, t, 0.1), wave(turn.y, turnPeriod.y, t, 0.35),
          wave(turn.z, turnPeriod.z, t, 0.6)};
}

float Drift::breathAt(double t) const {
  // Breathing in is quicker than breathing out: a wave leaning toward its start.
  const float w = wave(1.0f, breathePeriod, t, 0.0);
  return breathe * 0.5f * (w + 0.25f * wave(1.0f, breathePeriod * 0.5f, t, 0.0));
}

void Drift::onStartup() {
  restPosition_ = object().localPosition();
  restRotation_ = object().localRotation();
  restScale_ = object().localScale();
  started_ = true;
  clock_ = phase;
  apply();
}

void Drift::restart() {
  if (!started_) return;  // its start-up places it at the start anyway
  clock_ = phase;
  apply();
}

void Drift::onFrame() {
  const float dt = frameTime();
  if (dt > 0 && std::isfinite(dt)) clock_ += dt;
  apply();
}

void Drift::apply() {
  SceneObject& o = object();
  o.setLocalPosition(restPosition_ + offsetAt(clock_));
  o.setLocalRotation(restRotation_ * Quat::fromEulerDegrees(turnAt(clock_)));
  const float b = 1.0f + breathAt(clock_);
  o.setLocalScale({restScale_.x * (1.0f + 0.4f * (b - 1.0f)), restScale_.y * b,
                   restScale_.z * (1.0f + 0.6f * (b - 1.0f))});
}

}  // namespace ow
