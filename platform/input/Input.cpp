/*
 * Merges the input sources into one set of actions per frame. The first request in a frame makes
 * InputStage collect from each source and keep the sum, which later requests in that frame share;
 * a frame without requests is gathered at its end.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/VirtualPad.h"

namespace ow {

namespace {
float axis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
float degrees(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void InputActions::add(const InputActions& o) {
  // Clamped at each addition, so 0.8 and 0.7 give 1; a NaN or infinite push counts as 0.
  moveX = axis(moveX + axis(o.moveX));
  moveY = axis(moveY + axis(o.moveY));
  lookX += degrees(o.lookX);
  lookY += degrees(o.lookY);
  run = run || o.run;
  pausePressed = pausePressed || o.pausePressed;
  menuUp = menuUp || o.menuUp;
  menuDown = menuDown || o.menuDown;
  menuAccept = menuAccept || o.menuAccept;
  menuBack = menuBack || o.menuBack;
}

InputStage::InputStage() : pad_(std::make_shared<VirtualPad>()) { sources_.push_back(pad_); }

InputStage::~InputStage() = default;

InputStage& InputStage::install(Runtime& rt) {
  if (InputStage* s = of(rt)) return *s;
  auto s = std::make_shared<InputStage>();
  InputStage& ref = *s;
  rt.addStage(std::move(s));
  return ref;
}

void InputStage::addSource(std::shared_ptr<InputSource> source) {
  if (source) sources_.push_back(std::move(source));
}

void InputStage::gather(Runtime& rt) {
  now_ = {};
  // A source must not ask for the stage's actions in here: `stale_` is still set and would start
  // another gather.
  for (auto& s : sources_) s->collect(now_, rt.time().realFrameTime);
  stale_ = false;
}

const InputActions& InputStage::actions(Runtime& rt) {
  if (stale_) gather(rt);
  return now_;
}

void InputStage::afterFrame(Runtime& rt) {
  if (stale_) gather(rt);  // hands over this frame's presses and look, unread
}

const InputActions& inputOf(Runtime& rt) {
  static const InputActions none;
  InputStage* s = InputStage::of(rt);
  return s ? s->actions(rt) : none;
}

}  // namespace ow
