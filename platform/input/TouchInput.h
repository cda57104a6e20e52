#pragma once
// Fingers on a touch screen, read against the layout the overlay draws the touch controls in
// (TouchLayout.h), so each control acts where it is drawn:
//   - a finger that lands in the move area is a stick: its push is measured from where it
//     landed, full at the drawn stick's radius;
//   - one that lands in the look area turns the view as it drags;
//   - the pause button pauses when a finger that pressed it lifts on it;
//   - the player runs while a finger holds the run button, or while the stick is held by a
//     finger that landed right after a quick tap on it (a double tap);
//   - elsewhere a finger does nothing.
// A finger keeps what it began as until it lifts. Positions are fractions of the screen, origin
// top left, as touch events give them.
#include <cstdint>
#include <map>

#include "platform/input/Input.h"
#include "platform/input/TouchLayout.h"

namespace ow {

class TouchInput {
 public:
  TouchInput();
  // The screen's width over its height, the player's touch-control size setting, and what the
  // screen loses at its edges.
  void setScreen(float aspect, float controlSize, SafeInsets safe = {});
  // `seconds` is when it happened, on any steady clock; without it a tap makes no double tap.
  void down(std::int64_t finger, float x, float y, double seconds = kNoTime);
  void move(std::int64_t finger, float x, float y);
  void up(std::int64_t finger, float x, float y, double seconds = kNoTime);
  // Every finger let go (the window lost them).
  void clear();
  // Adds the sticks' push, and the turn and the pause since the last call.
  void collect(InputActions& into);

  float degreesPerScreen = 180.0f;  // turn for a drag across the whole screen height
  static constexpr double kNoTime = -1e300;
  // A tap on the stick is at most this long and travels at most this far (of the height); the
  // next finger on the stick runs if it lands within kDoubleTapGap of the tap's lift.
  static constexpr double kTapSeconds = 0.3, kDoubleTapGap = 0.35;
  static constexpr float kTapTravel = 0.03f;

 private:
  struct Finger {
    float startX, startY, x, y;
    TouchLayout::Zone zone;
    double downAt = kNoTime;
    bool runs = false;
  };
  float aspect_ = 16.0f / 9.0f, controlSize_ = 1.0f;
  SafeInsets safe_;
  TouchLayout layout_;
  std::map<std::int64_t, Finger> fingers_;
  float lookX_ = 0, lookY_ = 0;
  bool pause_ = false;
  double lastTapAt_ = kNoTime;  // when the last quick tap on the stick lifted
};

}  // namespace ow
