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

// Renders `scene` at width x height with `renderer` (its context must be current) into an
// offscreen framebuffer and reads it back. False with the reason in `error`.
// `drawOver`, when given, draws into the same framebuffer after the scene (the overlay widgets).
bool capturePicture(gl::Renderer& renderer, Scene& scene, int width, int height, Picture& out, std::string& error,
                    const std::function<void(int width, int height)>& drawOver = {});

bool writePng(const Picture& picture, const std::string& file, std::string& error);

// The whole offscreen path for a run without a window: a context of its own, a renderer, the
// overlay widgets, the picture, the PNG.
bool writeScreenshot(Scene& scene, int width, int height, const std::string& file, std::string& error);

}  // namespace ow
