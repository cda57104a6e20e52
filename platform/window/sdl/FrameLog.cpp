/*
 * Keeps frame times in memory as frames are shown and writes them out as text, with the peak
 * memory use, to a path named by an environment variable.
 */
#include "platform/window/sdl/FrameLog.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace ow {

namespace {
// Reads Linux's peak resident size; -1 where that file or entry is absent.
long peakResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      long kb = 0;
      in >> kb;
      return kb;
    }
    std::getline(in, key);
  }
  return -1;
}
}  // namespace

FrameLog::FrameLog() {
  if (const char* f = std::getenv("OSTWICK_FRAME_LOG")) file_ = f;
}

void FrameLog::frameShown() {
  if (!on()) return;
  auto now = std::chrono::steady_clock::now();
  // The first frame has no predecessor to measure from, so it only records the wall-clock time.
  // Frames at 0, 16 and 33 ms log 16 and 17.
  if (frameMs_.empty() && firstShownUnixMs_ == 0) {
    firstShownUnixMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  } else {
    frameMs_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
  }
  last_ = now;
}

void FrameLog::write() const {
  if (!on()) return;
  std::FILE* f = std::fopen(file_.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "first_frame_unix_ms %lld\npeak_rss_kb %ld\nframes %zu\n", firstShownUnixMs_,
               peakResidentKb(), frameMs_.size() + (firstShownUnixMs_ ? 1 : 0));
  for (double ms : frameMs_) std::fprintf(f, "frame_ms %.3f\n", ms);
  std::fclose(f);
}

}  // namespace ow
