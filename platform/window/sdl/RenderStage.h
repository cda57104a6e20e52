#pragma once
// The runtime's presentation step for the window: has the scene drawn into the window and shows
// it, once per frame, after the game's own work for the frame.
#include <cstdint>
#include <functional>

#include "platform/scene/Runtime.h"

namespace ow {

class GameWindow;

class RenderStage : public FrameStage {
 public:
  // Draws the scene into the window's framebuffer at width x height (the renderer's job).
  using DrawScene = std::function<void(Scene&, int width, int height)>;
  RenderStage(GameWindow& window, DrawScene drawScene);
  void afterFrame(Runtime& rt) override;
  // Lets go of what draws while the context is still current; the stage draws nothing after.
  void detach() {
    drawScene_ = nullptr;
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
  DrawScene drawScene_;
  std::uint64_t shown_ = 0;
};

}  // namespace ow
