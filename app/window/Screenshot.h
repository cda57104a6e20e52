#pragma once
// Pictures of the scene without a window: render into a framebuffer of our own, read it back,
// write a PNG. Tests use the pixels directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ow {

class Scene;
namespace gl {
class Renderer;
}

// RGB rows, top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
};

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

// Renders `scene` at width x height with `renderer` (its context must be current) into an
// offscreen framebuffer and reads it back. False with the reason in `error`.
// `drawOver`, when given, draws into the same framebuffer after the scene (the overlay widgets).
bool capturePicture(gl::Renderer& renderer, Scene& scene, int width, int height, Picture& out,
                    std::string& error, const std::function<void(int width, int height)>& drawOver = {});

bool writePng(const Picture& picture, const std::string& file, std::string& error);

// The whole offscreen path for a run without a window: a context of its own, a renderer, the
// overlay widgets, the picture, the PNG.
bool writeScreenshot(Scene& scene, int width, int height, const std::string& file, std::string& error);

}  // namespace ow
