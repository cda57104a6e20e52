#pragma once
// For the frame benchmark and the window's tests: with OSTWICK_FRAME_LOG=FILE in the
// environment, a windowed run writes when its first frame was shown (wall clock), every frame's
// length, the peak resident memory and how many heaps the C library keeps to FILE when it ends.
// bench/render_startup.sh reads it. A file that cannot be written is one line on stderr and
// the lost-output exit code.
#include <chrono>
#include <string>
#include <vector>

namespace ow {

class FrameLog {
 public:
  FrameLog();
  bool on() const { return !file_.empty(); }
  const std::string& file() const { return file_; }
  void frameShown();
  // Writes the file; false with the reason in `error`.
  bool write(std::string& error) const;

 private:
  std::string file_;
  long long firstShownUnixMs_ = 0;
  std::chrono::steady_clock::time_point last_{};
  std::vector<double> frameMs_;
};

}  // namespace ow
