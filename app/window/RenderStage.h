#pragma once
// The runtime's presentation step for the window: draws the scene with the GL renderer into the
// window and shows it, once per frame, after the game's own work for the frame.
#include <functional>
#include <memory>

#include "platform/render/gl/Renderer.h"
#include "platform/scene/Runtime.h"

namespace ow {

class GameWindow;

class RenderStage : public FrameStage {
 public:
  RenderStage(GameWindow& window, std::shared_ptr<gl::Renderer> renderer);
  void afterFrame(Runtime& rt) override;
  gl::Renderer& renderer() { return *renderer_; }
  // Lets go of the renderer while its context is still current; the stage draws nothing after.
  void detach() {
    renderer_.reset();
    drawOver = nullptr;
    shown = nullptr;
  }
  // Called after the scene is drawn and before it is shown (the overlay widgets draw here).
  std::function<void(Runtime&, int width, int height)> drawOver;
  // Called once the frame is shown.
  std::function<void()> shown;
  std::uint64_t framesShown() const { return shown_; }

 private:
  GameWindow& window_;
  std::shared_ptr<gl::Renderer> renderer_;
  std::uint64_t shown_ = 0;
};

}  // namespace ow
