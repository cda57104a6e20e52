#pragma once
// For the frame benchmark and the window's tests: with OSTWICK_FRAME_LOG=FILE in the
// environment, a windowed run writes when its first frame was shown (wall clock), every frame's
// length, the peak resident memory and how many heaps the C library keeps to FILE when it ends.
// bench/render_startup.sh reads it.
#include <chrono>
#include <string>
#include <vector>

namespace ow {

class FrameLog {
 public:
  FrameLog();
  bool on() const { return !file_.empty(); }
  void frameShown();
  void write() const;

 private:
  std::string file_;
  long long firstShownUnixMs_ = 0;
  std::chrono::steady_clock::time_point last_{};
  std::vector<double> frameMs_;
};

}  // namespace ow
