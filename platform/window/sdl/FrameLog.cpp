/*
 * Collects frame lengths in memory and formats them as text only in write(), so no file work falls
 * between frames. The environment is read once, at construction; without a file name frameShown()
 * records nothing and write() reports success.
 */
#include "platform/window/sdl/FrameLog.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <fmt/format.h>

#include "platform/scene/Files.h"

namespace ow {

namespace {
// Gives -1 where /proc cannot be read or has no such line.
long peakResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      long kb = 0;
      in >> kb;
      return kb;
    }
    // Drops the rest of the line, so the next word read is a key again.
    std::getline(in, key);
  }
  return -1;
}

// How many heaps the C library keeps (one for every thread that took its own), or -1 where it
// cannot say.
long heaps() {
#ifdef __GLIBC__
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&text, &size);
  if (!f) return -1;
  const bool told = malloc_info(0, f) == 0;
  // Only closing makes text and size final; the buffer is then ours to free.
  std::fclose(f);
  long n = 0;
  const std::string info = text ? std::string(text, size) : std::string();
  std::free(text);
  for (std::size_t at = info.find("<heap nr="); at != std::string::npos; at = info.find("<heap nr=", at + 1))
    ++n;
  return told ? n : -1;
#else
  return -1;
#endif
}
}  // namespace

FrameLog::FrameLog() {
  if (const char* f = std::getenv("OSTWICK_FRAME_LOG")) file_ = f;
}

void FrameLog::frameShown() {
  if (!on()) return;
  auto now = std::chrono::steady_clock::now();
  // The first frame has no predecessor to measure from, so three calls store two lengths and
  // write() adds one back to report 3 frames.
  if (frameMs_.empty() && firstShownUnixMs_ == 0) {
    firstShownUnixMs_ = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  } else {
    frameMs_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
  }
  last_ = now;
}

bool FrameLog::write(std::string& error) const {
  if (!on()) return true;
  std::string text =
      fmt::format("first_frame_unix_ms {}\npeak_rss_kb {}\nheaps {}\nframes {}\n", firstShownUnixMs_,
                  peakResidentKb(), heaps(), frameMs_.size() + (firstShownUnixMs_ ? 1 : 0));
  for (double ms : frameMs_) text += fmt::format("frame_ms {:.3f}\n", ms);
  return writeFileWhole(file_, text, OutputKind::Named, false, error);
}

}  // namespace ow
