#pragma once
// Picks the render scale from how long frames take: the largest scale on its ladder that holds
// the frame rate, full size wherever that fits. Fed every frame's real length; it steps down
// when frames run long, and back up when the frames leave room for the next scale, or, where
// nothing shows how much room there is (a display that paces frames to its own rate), by trying
// the next scale after a while at or under the budget, waiting longer after each try that fails.
// Plain arithmetic, no graphics types.
#include <string>

namespace ow::render {

class ScaleFollower {
 public:
  // The scales it chooses among, largest first.
  static constexpr float kLadder[] = {1.0f, 0.85f, 0.75f, 0.67f, 0.5f};
  static constexpr int kSteps = sizeof(kLadder) / sizeof(kLadder[0]);

  explicit ScaleFollower(double framesPerSecond = 60.0) : budget_(1.0 / framesPerSecond) {}

  float scale() const { return kLadder[step_]; }
  // Takes one frame's length in seconds; true when the scale changed with it. `why` then says
  // what moved it, for the log.
  bool frame(double seconds, std::string& why);

  // Frames looked at together, and those skipped after a change while the new size settles.
  static constexpr int kWindow = 30, kSettle = 6;

 private:
  void moveTo(int step);
  double budget_;
  int step_ = 0;
  int seen_ = 0;  // frames since the last change
  double times_[kWindow] = {};
  int filled_ = 0;
  double sinceChange_ = 0;  // seconds at this scale
  double patience_ = 2.0;   // seconds at or under the budget before trying the next scale up
  bool justUp_ = false;     // the last change was a step up, not yet judged
};

}  // namespace ow::render
