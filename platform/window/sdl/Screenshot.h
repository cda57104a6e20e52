#pragma once
// Pictures of the view without a window: drawn into a framebuffer of our own and read back.
// Tests use the pixels directly.
#include <functional>
#include <string>

#include "platform/window/Picture.h"

namespace ow {

// A colour framebuffer of width x height that lives as long as it does (the renderer keeps its
// own depth). Needs a current context.
class PictureTarget {
 public:
  PictureTarget(int width, int height);
  ~PictureTarget();
  PictureTarget(const PictureTarget&) = delete;
  PictureTarget& operator=(const PictureTarget&) = delete;
  unsigned fbo() const { return fbo_; }
  bool complete() const { return complete_; }

 private:
  unsigned fbo_ = 0, rb_ = 0;
  bool complete_ = false;
};

// Reads what framebuffer `fbo` holds (width x height from its corner) into `out`. False with the
// reason in `error`.
bool readPicture(unsigned fbo, int width, int height, Picture& out, std::string& error);

// Has `drawScene` draw at width x height into an offscreen framebuffer (it gets the framebuffer;
// a context must be current) and reads it back. False with the reason in `error`.
// `drawOver`, when given, draws into the same framebuffer after the scene (the overlay widgets).
bool capturePicture(int width, int height, const std::function<void(unsigned framebuffer)>& drawScene,
                    Picture& out, std::string& error,
                    const std::function<void(int width, int height)>& drawOver = {});

}  // namespace ow
